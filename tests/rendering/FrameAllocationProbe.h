#pragma once

#include <zov_tools/include_zov_tools.h>
#include "../support/AllocationCounter.h"

namespace zov_test
{
/** Stands between a window's OpenGL context and its window context and counts the
    heap allocations of the window context's frames on the render thread (queued
    jobs and every target), while counting is on. JUCE's own component painting
    around the renderer is not counted. */
struct FrameAllocationProbe : juce::OpenGLRenderer
{
    /** Before the context is attached; the probe must outlive the attachment. */
    void watch (zov::WindowOpenGLContext& wc)
    {
        inner = &wc;
        wc.context.setRenderer (this);
    }

    void newOpenGLContextCreated() override { inner->newOpenGLContextCreated(); }
    void openGLContextClosing() override { inner->openGLContextClosing(); }

    void renderOpenGL() override
    {
        const AllocationCounter counter;
        inner->renderOpenGL();

        if (counting.load())
        {
            const auto n = counter.count();
            allocations += n;
            worstFrame = juce::jmax (worstFrame.load(), n);
            ++countedFrames;
        }

        ++frames;
    }

    void start()
    {
        allocations = 0;
        worstFrame = 0;
        countedFrames = 0;
        counting = true;
    }

    void stop() { counting = false; }

    std::atomic<bool> counting { false };
    /** Every frame, counted or not. */
    std::atomic<std::size_t> frames { 0 };
    std::atomic<std::size_t> allocations { 0 }, worstFrame { 0 }, countedFrames { 0 };

private:
    zov::WindowOpenGLContext* inner = nullptr;
};
} // namespace zov_test
