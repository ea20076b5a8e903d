#pragma once

namespace zov
{
/** A painter served by the process-wide 30 Hz manager: every tick calls handlePaint
    on each registered painter (message thread). */
class TimedPainterBase : public GlobalTimedActionInstance<TimedPainterBase, 30, 1>
{
public:
    TimedPainterBase() = default;
    ~TimedPainterBase() override = default;

    virtual void handlePaint() = 0;

    /** The manager's timed action. */
    void runTimedAction() { handlePaint(); }
};

/** Turns repaint requests into at most one JUCE repaint per 30 Hz tick. T is
    juce::Component or a subclass of it. */
template <typename T>
class TimedPainter : public TimedPainterBase, public T
{
public:
    template <typename... Args>
    explicit TimedPainter (Args&&... args) : T (std::forward<Args> (args)...)
    {
    }

    ~TimedPainter() override = default;

    void handlePaint() override
    {
        if (! softwarePainting.load())
            return;

        if (repaintRequested.exchange (false))
            T::repaint();
    }

    std::atomic<bool> repaintRequested { false };
    std::atomic<bool> softwarePainting { true };
};
} // namespace zov
