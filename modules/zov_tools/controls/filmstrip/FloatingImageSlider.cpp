/*
 * Floats a thumb image along the height of a slider according to its value. Value changes, resizes
 * and moves all end in setImageBounds, which computes the thumb's place. Once added to a parent,
 * the thumb and the pass-through are the parent's children and the slider itself leaves the
 * component tree, so thumb positions then include the pass-through's offset.
 */
namespace zov
{
namespace FilmStrip
{
FloatingImageSlider::FloatingImageSlider()
    : passThrough (*this)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    thumb.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    thumb.setInterceptsMouseClicks (false, false);
    addChildComponent (thumb);
    initValueChangedFns();
}

FloatingImageSlider::~FloatingImageSlider()
{
    leaveRenderer();
}

juce::Rectangle<int> FloatingImageSlider::transformedBounds() const
{
    const auto b = getBounds();

    if (isTransformed())
        return b.transformedBy (getTransform());

    return b;
}

void FloatingImageSlider::setThumbImage (juce::Image image)
{
    thumbImage = image;
    thumb.setImage (image);
    lastThumbY = -999;
    setImageBounds (true);
}

void FloatingImageSlider::setImageBounds (bool force)
{
    const auto tw = thumbImage.isValid() ? thumbImage.getWidth() : 0;
    const auto th = thumbImage.isValid() ? thumbImage.getHeight() : 0;
    const auto p = range.convertTo0to1 ((float) getValue());
    const auto offset = placed ? passThrough.getPosition() : juce::Point<int>();
    // The value's top end is at y = 0: height 200, thumb height 20 and p = 0.25 give 0.75 * 180 =
    // 135, plus the offset.
    const auto y = (int) ((1.0f - p) * (float) (getHeight() - th) + (float) offset.y);

    // Only y is compared, so a change of width or image must pass force to take effect.
    if (y == lastThumbY && ! force)
        return;

    lastThumbY = y;
    const auto x = (int) ((float) (getWidth() - tw) * 0.5f) + offset.x;

    // Only OpenGL frames draw the thumb at its GL bounds; JUCE paints it at its own.
    if (thumb.master != nullptr && thumb.openGLContextLive.load())
        thumb.setOpenGLBounds ({ x, y, tw, th }, true);
    else
        thumb.setBounds (x, y, tw, th);
}

void FloatingImageSlider::initValueChangedFns()
{
    valueChangedFns.add ([this] { setImageBounds (false); });
}

void FloatingImageSlider::cachedResized()
{
    // A drag as long as the control covers the full range. JUCE needs a distance above zero here.
    if (getHeight() != 0)
        setMouseDragSensitivity (getHeight());

    if (placed)
        passThrough.setBounds (transformedBounds());

    setImageBounds (true);
}

void FloatingImageSlider::cachedMoved()
{
    // Once placed, the thumb and pass-through are not children of the slider and would not follow
    // its move by themselves.
    resized();
}

void FloatingImageSlider::addedToComponentAndRenderer (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster)
{
    removeChildComponent (&thumb);
    thumb.setVisible (true);
    parentComponent->addAndMakeVisible (thumb);
    passThrough.setVisible (true);
    parentComponent->addAndMakeVisible (passThrough);
    passThrough.addMouseListener (parentComponent, true);

    passThrough.setBounds (transformedBounds());
    hideKeepingOpenGLVisible();
    parentComponent->removeChildComponent (this);
    // Must precede setImageBounds, which adds the pass-through's offset only when this is set.
    placed = true;
    thumb.setMasterRenderer (newMaster, true);
    setImageBounds (true);
}
} // namespace FilmStrip
} // namespace zov
