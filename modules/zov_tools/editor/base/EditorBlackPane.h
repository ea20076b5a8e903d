#pragma once

namespace zov
{
/** Opaque black over the whole editor while a rescale is applied. It listens to the
    editor and grows with it, but never shrinks, so a smaller window stays covered. */
class Editor::BlackPane : public juce::Component,
                          public juce::ComponentListener
{
public:
    BlackPane() = default;
    ~BlackPane() override = default;

    void paint (juce::Graphics& g) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    JUCE_DECLARE_NON_COPYABLE (BlackPane)
};
} // namespace zov
