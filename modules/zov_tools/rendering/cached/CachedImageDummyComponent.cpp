/*
 * Leaves drawing to an optional callback that gets the graphics context and area unchanged;
 * without one, painting adds nothing.
 */
namespace zov
{
CachedImageDummyComponent::CachedImageDummyComponent (juce::Component& replaced, PaintFunction paintFunctionToUse)
    : replacedComponent (replaced),
      paintFunction (std::move (paintFunctionToUse))
{
    setName ("DummyComponent for: " + replaced.getName());
    setInterceptsMouseClicks (false, false);
}

CachedImageDummyComponent::~CachedImageDummyComponent()
{
    // Done here because paintFunction is destroyed after this body.
    leaveRenderer();
}

void CachedImageDummyComponent::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (paintFunction)
        paintFunction (g, area);
}
} // namespace zov
