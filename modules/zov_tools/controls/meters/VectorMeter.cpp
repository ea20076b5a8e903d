/*
 * Draws a level bar with a dB scale above it. setLevel stores a clamped gain in an atomic, and
 * cachedImagePaint turns it into a height through range. drawScale uses the same mapping, so the
 * marks line up with the bar. The scale is drawn into an image on resize and handed to the
 * overlay's paint function under scaleImageLock.
 */
namespace zov
{
VectorMeter::VectorMeter (juce::String name)
    : CachedImageComponent (name),
      range (0.0f, 1.0f, 0.0f, skew),
      scaleOverlay (*this)
{
    setInterceptsMouseClicks (false, false);
    // Comes before the overlay joins the renderer, so its paint function is in place by then.
    setupBorderAndMarkers();
    setContinuousRendering (true);
    addChildComponent (scaleOverlay);
    addChildOpenGLSubRenderer (&scaleOverlay);
    scaleOverlay.popUpDisplay = popUpDisplay;
    scaleOverlay.setVisible (true);
}

VectorMeter::~VectorMeter()
{
    leaveRenderer();
}

void VectorMeter::setupBorderAndMarkers()
{
    scalePainter = &VectorMeter::drawScale;
    scaleOverlay.paintFunction = [this] (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const juce::ScopedLock sl (scaleImageLock);

        if (scaleImage.isValid())
            g.drawImage (scaleImage, area.toFloat());
    };
}

void VectorMeter::setTapToRead (GainTap<float>& tap)
{
    reader = makeLevelReader (tap, *this);
}

void VectorMeter::setLevel (float v)
{
    const auto clamped = juce::jlimit (0.0f, 1.0f, v);

    // The tap hands over its level on every tick; only a new one needs a frame.
    if (level.exchange (clamped) != clamped)
        signalPaint (true);
}

void VectorMeter::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (backgroundColour);
    g.fillRect (area);

    const auto h = (float) area.getHeight();
    // Read once, so that all segments of a frame agree even if a new level arrives midway.
    const auto l = level.load();
    const auto lp = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (l));

    const auto topOf = [&] (float threshold) { return (int) std::round (h * (1.0f - juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (threshold)))); };

    // Fills from bottom up to the threshold or the level, whichever is lower. With a height of 100
    // and a level of 0.5, the low zone runs from 100 to 29 and the middle one from 29 to 16.
    const auto segment = [&] (juce::Colour colour, float threshold, int bottom)
    {
        const auto p = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (threshold));
        const auto top = (int) std::round (h * (1.0f - juce::jmin (p, lp)));
        g.setColour (colour);
        g.fillRect (area.getX(), top, area.getWidth(), bottom - top);
    };

    segment (lowColour, lowZoneTop, area.getHeight());

    // Without this test, a level below the zone would put the segment's top under its bottom and
    // make the height negative.
    if (l > lowZoneTop)
        segment (midColour, midZoneTop, topOf (lowZoneTop));

    if (l > midZoneTop)
        segment (highColour, 1.0f, topOf (midZoneTop));
}

void VectorMeter::drawScale (juce::Graphics& g, juce::Rectangle<int> area, juce::NormalisableRange<float>& range)
{
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();
    g.setColour (juce::Colours::black);

    for (const auto d : marks)
    {
        // Decibels to linear gain: -6 gives about 0.501, which the skewed range puts at 0.84, so
        // the mark is at y 15 for a height of 100.
        const auto gain = std::pow (10.0f, (float) d * 0.05f);
        const auto p = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (gain));
        const auto y = (int) ((1.0f - p) * h);

        g.drawHorizontalLine (y, 0.0f, 0.3f * w);
        g.drawHorizontalLine (y, 0.3f * w, w);
        g.setFont (10.0f);
        g.drawText (juce::String (-d), juce::Rectangle<float> ((float) area.getX(), (float) y, w, 15.0f),
                    juce::Justification::centred, true);
    }

    g.drawRect (area, 1);
}

void VectorMeter::redrawScaleImage()
{
    // Stays a null image when there is no area, and the overlay then draws nothing.
    juce::Image image;

    if (getWidth() > 0 && getHeight() > 0)
    {
        image = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g (image);

        if (scalePainter != nullptr)
            scalePainter (g, image.getBounds(), range);
    }

    {
        // The lock covers the swap alone, not the drawing. The old picture ends up in the local
        // image and is let go after the lock.
        const juce::ScopedLock sl (scaleImageLock);
        std::swap (scaleImage, image);
    }

    scaleOverlay.signalPaint (true);
}

void VectorMeter::cachedResized()
{
    scaleOverlay.setBounds (0, 0, getWidth(), getHeight());
    redrawScaleImage();
}
} // namespace zov
