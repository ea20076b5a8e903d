#pragma once

namespace zov
{
template <typename T, int Hz, int n>
class GlobalTimedActionInstance;

/** One message-thread clock for every registered object of type T. Each tick calls
    T::runTimedAction() on every member in registration order while holding the
    registry lock; T checks its own pending flags there. */
template <typename T, int Hz, int n>
class GlobalTimedActionInstanceManager : public GlobalInstanceManager<GlobalTimedActionInstance<T, Hz, n>, juce::SpinLock>
{
public:
    static constexpr int intervalMilliseconds = 1000 / Hz;

    GlobalTimedActionInstanceManager()
    {
        clock.function = [this] { tick(); };
        clock.interval = intervalMilliseconds;
        clock.start();
    }

    ~GlobalTimedActionInstanceManager() override
    {
        clock.stop();
    }

    /** One tick; the clock calls this, tests may call it directly. */
    void tick()
    {
        this->forEachInstance ([] (GlobalTimedActionInstance<T, Hz, n>* instance) { static_cast<T*> (instance)->runTimedAction(); });
    }

    const TimerAction& getClock() const noexcept { return clock; }

private:
    TimerAction clock;
};

/** Derive from this (publicly) to be served by the process-wide manager of the same
    arguments; the object is registered from construction to destruction. T must
    provide void runTimedAction(), reachable by the manager. */
template <typename T, int Hz, int n>
class GlobalTimedActionInstance : public GloballyManagedInstance<GlobalTimedActionInstance<T, Hz, n>,
                                                                 GlobalTimedActionInstanceManager<T, Hz, n>,
                                                                 true>
{
public:
    using Manager = GlobalTimedActionInstanceManager<T, Hz, n>;
};
} // namespace zov
