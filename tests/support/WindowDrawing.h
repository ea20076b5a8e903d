#pragma once

#include <zov_tools/include_zov_tools.h>

#include <atomic>

namespace zov_test
{
/** Windows opened while this lives draw the given way; the previous choice comes back. */
struct WindowDrawingScope
{
    explicit WindowDrawingScope (zov::RendererProbe::WindowDrawing drawing)
    {
        zov::RendererProbe::setWindowDrawing (drawing);
    }

    ~WindowDrawingScope() { zov::RendererProbe::setWindowDrawing (previous); }

    const zov::RendererProbe::WindowDrawing previous = zov::RendererProbe::getWindowDrawing();

    JUCE_DECLARE_NON_COPYABLE (WindowDrawingScope)
};

/** A transparent component laid last over a window's top-level component: JUCE paints
    it in every paint pass that repaints any part of the window, so it counts the
    passes of a window drawn in software. */
struct PaintPassCounter : juce::Component
{
    explicit PaintPassCounter (juce::Component& window)
    {
        setInterceptsMouseClicks (false, false);
        setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*this);
    }

    ~PaintPassCounter() override
    {
        if (auto* p = getParentComponent())
            p->removeChildComponent (this);
    }

    void paint (juce::Graphics&) override { passes.fetch_add (1); }

    std::atomic<juce::uint32> passes { 0 };
};
} // namespace zov_test
