#pragma once

namespace zov
{
/** Ticks per second of every tap's message-thread timer. */
inline constexpr int tapRateHz = 18;

/** A reader of a level tap: the tap calls it on its message-thread tick with the
    level to show. It holds a weak reference, so either side may be destroyed first. */
template <typename Tap, typename FloatType>
class TapReader
{
public:
    explicit TapReader (Tap& tapToRead) : tap (&tapToRead)
    {
        tapToRead.readers.add (this);
    }

    ~TapReader()
    {
        if (auto* t = tap.get())
            t->readers.remove (this);
    }

    Tap* getTap() const noexcept { return tap.get(); }

    FloatType lastValue = 0;
    std::function<void (FloatType)> callback;

private:
    friend Tap;

    void receive (FloatType value)
    {
        lastValue = value;
        if (callback != nullptr)
            callback (value);
    }

    juce::WeakReference<Tap> tap;

    JUCE_DECLARE_NON_COPYABLE (TapReader)
};
} // namespace zov
