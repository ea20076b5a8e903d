#pragma once

namespace zov
{
/** A process-wide list of registered objects, in registration order and without
    duplicates. It owns nothing it points to. Whoever walks the list holds the
    registry lock for the whole walk. */
template <typename T, typename LockType = juce::SpinLock>
class GlobalInstanceManager
{
public:
    GlobalInstanceManager() = default;
    virtual ~GlobalInstanceManager() = default;

    /** Appends the object unless it is already registered. */
    void add (T* instance)
    {
        assertNotWalkingOnThisThread();
        const typename LockType::ScopedLockType sl (lock);

        if (std::find (instances.begin(), instances.end(), instance) == instances.end())
            instances.push_back (instance);
    }

    /** Removes the first entry equal to the object; finding none is harmless. */
    void remove (T* instance)
    {
        assertNotWalkingOnThisThread();
        const typename LockType::ScopedLockType sl (lock);

        if (auto it = std::find (instances.begin(), instances.end(), instance); it != instances.end())
            instances.erase (it);
    }

    bool contains (const T* instance) const
    {
        const typename LockType::ScopedLockType sl (lock);
        return std::find (instances.begin(), instances.end(), instance) != instances.end();
    }

    size_t size() const
    {
        const typename LockType::ScopedLockType sl (lock);
        return instances.size();
    }

    /** Calls fn for every registered object in order while holding the registry lock.
        Nothing reached from fn may register or unregister with this manager: the lock
        is not recursive. */
    template <typename Fn>
    void forEachInstance (Fn&& fn)
    {
        const typename LockType::ScopedLockType sl (lock);
        const WalkMarker marker (walkingThread);

        for (auto* instance : instances)
            fn (instance);
    }

    /** Calls fn for every object registered when the call begins, in order, without
        holding the registry lock while fn runs: fn may register or unregister objects,
        and one unregistered before its turn is skipped. No other thread may remove an
        object during the walk (editors live on the message thread; other managers
        make removal wait), so one found registered stays alive until fn returns. */
    template <typename Fn>
    void forEachInstanceOutsideLock (Fn&& fn)
    {
        std::vector<T*> snapshot;

        {
            const typename LockType::ScopedLockType sl (lock);
            snapshot = instances;
        }

        for (auto* instance : snapshot)
            if (contains (instance))
                fn (instance);
    }

    /** True while this thread is inside forEachInstance of this manager. */
    bool isWalkingOnThisThread() const noexcept
    {
        return walkingThread.load() == juce::Thread::getCurrentThreadId();
    }

    LockType& getLock() noexcept { return lock; }

protected:
    mutable LockType lock;
    std::vector<T*> instances;

private:
    struct WalkMarker
    {
        explicit WalkMarker (std::atomic<juce::Thread::ThreadID>& t) : thread (t), previous (t.exchange (juce::Thread::getCurrentThreadId())) {}
        ~WalkMarker() { thread.store (previous); }

        std::atomic<juce::Thread::ThreadID>& thread;
        juce::Thread::ThreadID previous;
    };

    // Registering from inside a walk of the same manager would spin forever on
    // the registry lock; catch it in debug builds instead.
    void assertNotWalkingOnThisThread() const noexcept
    {
        jassert (! isWalkingOnThisThread());
    }

    std::atomic<juce::Thread::ThreadID> walkingThread { nullptr };

    JUCE_DECLARE_NON_COPYABLE (GlobalInstanceManager)
};

/** Base of every object served by a process-wide manager. The manager is shared
    through juce::SharedResourcePointer: the first object creates it, the last one
    destroys it. With registerOnConstruction false the derived class calls
    registerInstance() once it is fully built. */
template <typename Instance, typename Manager, bool registerOnConstruction>
class GloballyManagedInstance
{
public:
    GloballyManagedInstance()
    {
        if constexpr (registerOnConstruction)
            manager->add (self());

        registered = true;
    }

    virtual ~GloballyManagedInstance()
    {
        if (registered)
            manager->remove (self());
    }

    /** Appends this object to the manager's list unless it is already there. */
    void registerInstance()
    {
        manager->add (self());
        registered = true;
    }

    /** Leaves the manager's list, keeping the shared reference. A derived class whose
        served action touches its own members calls this first in its destructor, so
        that a running pass ends before those members go. */
    void unregisterInstance()
    {
        manager->remove (self());
        registered = false;
    }

    Manager& getManager() const noexcept { return manager.get(); }

protected:
    juce::SharedResourcePointer<Manager> manager;
    bool registered = false;

private:
    Instance* self() noexcept { return static_cast<Instance*> (this); }

    JUCE_DECLARE_NON_COPYABLE (GloballyManagedInstance)
};
} // namespace zov
