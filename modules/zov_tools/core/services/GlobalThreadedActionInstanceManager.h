#pragma once

namespace zov
{
template <typename T, juce::Thread::Priority threadPriority, bool startAtCreation>
class GlobalThreadedActionInstance;

/** One worker thread, "GlobalManagedThread", for every registered object of type T.
    It wakes every 10 ms and, once more than the pass interval has gone by since the
    last pass, calls T::runThreadedAction() on every member in registration order
    while holding the registry lock. With startAtCreation false the owner starts the
    thread itself (or a test drives runPass directly). */
template <typename T, juce::Thread::Priority threadPriority, bool startAtCreation>
class GlobalThreadedActionInstanceManager : public GlobalInstanceManager<GlobalThreadedActionInstance<T, threadPriority, startAtCreation>, juce::SpinLock>,
                                            public juce::Thread
{
public:
    GlobalThreadedActionInstanceManager()
        : juce::Thread ("GlobalManagedThread"),
          lastPassTime (juce::Time::currentTimeMillis())
    {
        if constexpr (startAtCreation)
            startWorker();
    }

    ~GlobalThreadedActionInstanceManager() override
    {
        signalThreadShouldExit();
        notify();
        stopThread (1000);
    }

    void startWorker()
    {
        if (! isThreadRunning())
            startThread (threadPriority);
    }

    /** Minimum time between passes, in seconds. */
    void setInterval (double seconds)
    {
        const juce::ScopedLock sl (passLock);
        interval = seconds;
    }

    double getInterval() const
    {
        const juce::ScopedLock sl (passLock);
        return interval;
    }

    juce::CriticalSection& getPassLock() noexcept { return passLock; }

    /** One wake-up of the worker: makes a pass when the interval has gone by since
        the last pass. Returns whether a pass ran. */
    bool runPass() { return runPass (juce::Time::currentTimeMillis()); }

    bool runPass (juce::int64 now)
    {
        const juce::ScopedLock sl (passLock);

        if ((double) (now - lastPassTime) * 0.001 <= interval)
            return false;

        lastPassTime = now;
        bool completed = true;

        this->forEachInstance ([this, &completed] (GlobalThreadedActionInstance<T, threadPriority, startAtCreation>* instance) {
            if (! completed || threadShouldExit())
            {
                completed = false;
                return;
            }

            static_cast<T*> (instance)->runThreadedAction();
        });

        return true;
    }

    void run() override
    {
        // The wait happens outside the pass lock, so changing the interval never
        // blocks for a whole wait.
        while (! threadShouldExit())
        {
            runPass();
            wait (waitTime);
        }
    }

private:
    juce::CriticalSection passLock;
    int waitTime = 10;
    juce::int64 lastPassTime;
    double interval = 0.0;
};

/** Derive from this (publicly) to be served by the process-wide worker of the same
    arguments. The derived class calls registerInstance() at the end of its
    construction and unregisterInstance() first in its destructor. T must provide
    void runThreadedAction(), reachable by the manager. */
template <typename T, juce::Thread::Priority threadPriority, bool startAtCreation>
class GlobalThreadedActionInstance
    : public GloballyManagedInstance<GlobalThreadedActionInstance<T, threadPriority, startAtCreation>,
                                     GlobalThreadedActionInstanceManager<T, threadPriority, startAtCreation>,
                                     false>
{
public:
    using Manager = GlobalThreadedActionInstanceManager<T, threadPriority, startAtCreation>;
};
} // namespace zov
