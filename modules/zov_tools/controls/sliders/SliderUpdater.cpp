/*
 * Collects mouse drags per slider and applies only the newest on a shared timer, so a burst of
 * events costs one drag step per tick. Sliders join the shared updater's list on construction and
 * leave it on destruction; the list holds raw pointers and owns nothing. mouseDrag only queues,
 * while applyLatestDrag, reached from tick or mouseUp, runs the real juce::Slider drag.
 */
namespace zov
{
SliderUpdater::SliderUpdater()
{
    timer.function = [this] { tick(); };
    timer.interval = intervalMilliseconds;
    timer.start();
}

SliderUpdater::~SliderUpdater()
{
    // The timer's callback captures this, so it is stopped before the members that tick uses are
    // destroyed.
    timer.stop();
}

bool SliderUpdater::isRegistered (const RateLimitedSlider* slider) const
{
    return std::find (sliders.begin(), sliders.end(), slider) != sliders.end();
}

void SliderUpdater::tick()
{
    const juce::ScopedLock sl (sliderLock);
    snapshot = sliders;

    // The lock is re-entrant, so a drag step may destroy another slider on this thread and change
    // the list under the loop. The snapshot keeps the iteration valid, and the check against the
    // live list skips a pointer whose slider is gone before it is dereferenced.
    for (auto* slider : snapshot)
        if (isRegistered (slider))
            slider->applyLatestDrag();
}

//==============================================================================
static std::unique_ptr<juce::MouseEvent> makeBlankMouseEvent()
{
    return std::make_unique<juce::MouseEvent> (juce::Desktop::getInstance().getMainMouseSource(),
                                               juce::Point<float>(), juce::ModifierKeys(),
                                               0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                               nullptr, nullptr, juce::Time(),
                                               juce::Point<float>(), juce::Time(), 0, false);
}

SliderUpdater::RateLimitedSlider::RateLimitedSlider()
{
    events.slotInitialiser = [] (std::unique_ptr<juce::MouseEvent>& slot) { slot = makeBlankMouseEvent(); };
    events.setCapacity (eventCapacity);
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::grey);

    const juce::ScopedLock sl (updater->sliderLock);

    if (std::find (updater->sliders.begin(), updater->sliders.end(), this) == updater->sliders.end())
        updater->sliders.push_back (this);
}

SliderUpdater::RateLimitedSlider::~RateLimitedSlider()
{
    const juce::ScopedLock sl (updater->sliderLock);
    auto& list = updater->sliders;
    list.erase (std::remove (list.begin(), list.end(), this), list.end());
}

void SliderUpdater::RateLimitedSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A full ring keeps the newest drag: the waiting ones would be passed over anyway.
    if (events.getFreeSpace() == 0)
    {
        std::unique_ptr<juce::MouseEvent> stale;
        events.takeLatest (stale);
    }

    events.push (std::make_unique<juce::MouseEvent> (e));
}

void SliderUpdater::RateLimitedSlider::mouseUp (const juce::MouseEvent& e)
{
    applyLatestDrag();
    juce::Slider::mouseUp (e);
}

void SliderUpdater::RateLimitedSlider::applyLatestDrag()
{
    std::unique_ptr<juce::MouseEvent> latest;

    if (! events.takeLatest (latest) || latest == nullptr)
        return;

    // The event has already left the queue, so a drag reaching this point while the slider is
    // disabled is dropped, not kept for later.
    if (isEnabled())
        juce::Slider::mouseDrag (*latest);
}

void SliderUpdater::RateLimitedSlider::valueChanged()
{
    valueChangedFns.callAll();
}
} // namespace zov
