#pragma once

namespace zov
{
/** The process-wide clock that applies queued slider drags at most every 33 ms.
    Shared by every rate-limited slider of the process. */
class SliderUpdater
{
public:
    class RateLimitedSlider;

    static constexpr int intervalMilliseconds = 33;

    SliderUpdater();
    ~SliderUpdater();

    /** One pass over the sliders; the timer calls it, tests may call it directly. */
    void tick();

    const TimerAction& getTimer() const noexcept { return timer; }

    TimerAction timer;
    juce::CriticalSection sliderLock;
    std::vector<RateLimitedSlider*> sliders;

private:
    bool isRegistered (const RateLimitedSlider* slider) const;

    // Reused each tick so a drag step may add or remove sliders safely.
    std::vector<RateLimitedSlider*> snapshot;

    JUCE_DECLARE_NON_COPYABLE (SliderUpdater)
};

/** A slider whose drags are applied at a fixed rate, always at the newest mouse
    position. Everything but drags goes through juce::Slider at once. */
class SliderUpdater::RateLimitedSlider : public juce::Slider
{
public:
    static constexpr int eventCapacity = 400;

    RateLimitedSlider();
    ~RateLimitedSlider() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    /** The newest queued drag lands before the release, so the last move is not lost. */
    void mouseUp (const juce::MouseEvent& e) override;
    void valueChanged() override;

    virtual void initValueChangedFns() {}

    /** Applies the newest queued drag, if any, and forgets the older ones. */
    void applyLatestDrag();

    int getNumQueuedDrags() const noexcept { return events.getNumReady(); }

    juce::SharedResourcePointer<SliderUpdater> updater;
    VoidActions valueChangedFns;
    FIFOContainer<std::unique_ptr<juce::MouseEvent>, false> events;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateLimitedSlider)
};
} // namespace zov
