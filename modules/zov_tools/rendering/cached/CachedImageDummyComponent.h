#pragma once

namespace zov
{
/** An empty stand-in that takes a hidden JUCE control's place in the component
    tree and the OpenGL draw order; mouse events pass through to the control. */
class CachedImageDummyComponent : public CachedImageComponent<juce::Component, false, int>
{
public:
    using PaintFunction = std::function<void (juce::Graphics&, juce::Rectangle<int>)>;

    explicit CachedImageDummyComponent (juce::Component& replaced, PaintFunction paintFunctionToUse = nullptr);
    ~CachedImageDummyComponent() override;

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;

    juce::Component& replacedComponent;
    PaintFunction paintFunction;
};
} // namespace zov
