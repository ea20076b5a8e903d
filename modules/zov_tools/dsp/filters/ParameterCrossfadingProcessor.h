#pragma once

namespace zov
{
/** Base of audio-thread objects whose settings change while audio runs.

    Another thread stores a pending value and raises its parameter's flag; the next
    block is then played twice, once with the old live settings and once after the
    parameter's apply function has copied the pending value in, and the two runs are
    mixed with a linear crossfade. At most one parameter is crossfaded per block: the
    first raised flag in identifier order (code point order, so "B" before "a").

    Derived supplies processImpl (block, extra arguments...) and prepareImpl; both
    are called statically. OwnsBuffer selects whether the crossfade buffer is a member
    (sized by the owner's preparation) or a reference to a buffer shared by several
    objects that are all processed on the same thread. */
template <typename Derived, bool OwnsBuffer>
class ParameterCrossfadingProcessor
{
public:
    using ApplyFunction = std::function<void (juce::dsp::AudioBlock<float>)>;

    struct Parameter
    {
        std::atomic<bool> changed { false };
        ApplyFunction apply;
    };

    using ParameterMap = std::map<juce::Identifier, Parameter>;

    template <bool Owned = OwnsBuffer, std::enable_if_t<Owned, int> = 0>
    ParameterCrossfadingProcessor() {}

    template <bool Owned = OwnsBuffer, std::enable_if_t<! Owned, int> = 0>
    explicit ParameterCrossfadingProcessor (juce::AudioBuffer<float>& sharedCrossfadeBuffer)
        : crossfadeBuffer (sharedCrossfadeBuffer)
    {
    }

    virtual ~ParameterCrossfadingProcessor() = default;

    ParameterCrossfadingProcessor (const ParameterCrossfadingProcessor&) = delete;
    ParameterCrossfadingProcessor& operator= (const ParameterCrossfadingProcessor&) = delete;

    /** Forwards to Derived::prepareImpl; the base needs no preparation of its own. */
    template <typename... Args>
    void prepare (Args&&... args)
    {
        derived().prepareImpl (std::forward<Args> (args)...);
    }

    /** Audio thread, once per block. Extra arguments go unchanged to processImpl. */
    template <typename... Args>
    void process (juce::dsp::AudioBlock<float> block, Args&&... args)
    {
        // A plain load first: nearly every block finds no flag raised, and the walk's
        // exchanges are locked instructions.
        if (anyFlagRaised.load (std::memory_order_relaxed))
        {
            // Lowered before the walk, so a flag raised meanwhile raises it again.
            anyFlagRaised.exchange (false);

            for (auto* parameter : parametersInOrder)
            {
                if (parameter->changed.load (std::memory_order_relaxed) && parameter->changed.exchange (false))
                {
                    // One crossfade a block: the others wait for the next.
                    if (isAnyFlagInWalkRaised())
                        anyFlagRaised.exchange (true);

                    parameterCrossfade (block, *parameter, args...);
                    return;
                }
            }
        }

        derived().processImpl (block, args...);
    }

    /** Derived constructors only: parameters are never added once processing may run. */
    void addCrossfadeParameter (const juce::Identifier& identifier, ApplyFunction apply)
    {
        auto& parameter = parameters[identifier];
        parameter.changed.store (false);
        parameter.apply = std::move (apply);

        // The map keeps identifier order; the block-by-block walk reads a flat copy of it.
        parametersInOrder.clear();
        for (auto& entry : parameters)
            parametersInOrder.push_back (&entry.second);
    }

    /** Any thread, after the pending value has been stored. Unknown identifiers are
        ignored: inserting into the map here would race with the audio thread's walk. */
    void raiseParameterFlag (const juce::Identifier& identifier) noexcept
    {
        const auto found = parameters.find (identifier);
        jassert (found != parameters.end());

        if (found != parameters.end())
        {
            found->second.changed.exchange (true);
            anyFlagRaised.exchange (true);
        }
    }

    bool isParameterFlagRaised (const juce::Identifier& identifier) const noexcept
    {
        const auto found = parameters.find (identifier);
        return found != parameters.end() && found->second.changed.load();
    }

    /** Audio thread: whether the next block would crossfade. No map lookups. */
    bool isAnyParameterFlagRaised() const noexcept
    {
        return anyFlagRaised.load (std::memory_order_relaxed) && isAnyFlagInWalkRaised();
    }

    juce::AudioBuffer<float>& getCrossfadeBuffer() noexcept { return crossfadeBuffer; }

protected:
    /** Any thread: the pending value first, then its flag, so that the block taking the
        flag reads the new value. */
    template <typename T>
    void setPending (std::atomic<T>& pending, T value, const juce::Identifier& identifier) noexcept
    {
        pending.exchange (value);
        raiseParameterFlag (identifier);
    }

    // Factor of sample i is start + i * delta, accumulated by repeated addition.
    static void applyRamp (juce::dsp::AudioBlock<float>& block, float start, float delta) noexcept
    {
        const auto numSamples = block.getNumSamples();

        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            auto* data = block.getChannelPointer (ch);
            auto gain = start;

            for (size_t i = 0; i < numSamples; ++i)
            {
                data[i] *= gain;
                gain += delta;
            }
        }
    }

    std::conditional_t<OwnsBuffer, juce::AudioBuffer<float>, juce::AudioBuffer<float>&> crossfadeBuffer;
    ParameterMap parameters;

private:
    Derived& derived() noexcept { return static_cast<Derived&> (*this); }

    std::vector<Parameter*> parametersInOrder;

    // Raised after any parameter's flag and lowered only by process(), so it is up
    // whenever a flag is; a flag that an owner takes and raises again stays covered.
    std::atomic<bool> anyFlagRaised { false };

    bool isAnyFlagInWalkRaised() const noexcept
    {
        for (auto* parameter : parametersInOrder)
            if (parameter->changed.load (std::memory_order_relaxed))
                return true;

        return false;
    }

    template <typename... Args>
    void parameterCrossfade (juce::dsp::AudioBlock<float> block, Parameter& parameter, Args&... args)
    {
        const auto numSamples = block.getNumSamples();
        const auto numChannels = block.getNumChannels();

        // An undersized buffer is an owner's preparation fault: switch abruptly rather
        // than write past the buffer.
        if ((size_t) crossfadeBuffer.getNumChannels() < numChannels
            || (size_t) crossfadeBuffer.getNumSamples() < numSamples)
        {
            jassertfalse;
            if (parameter.apply)
                parameter.apply (block);
            derived().processImpl (block, args...);
            return;
        }

        crossfadeBuffer.setNotClear();
        juce::dsp::AudioBlock<float> second (crossfadeBuffer.getArrayOfWritePointers(), numChannels, 0, numSamples);

        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (second.getChannelPointer (ch), block.getChannelPointer (ch), (int) numSamples);

        derived().processImpl (block, args...);

        const auto step = 1.0f / (float) numSamples;
        applyRamp (block, 1.0f, -step);

        if (parameter.apply)
            parameter.apply (block);

        // The new run continues from the state the old run left, so its input is
        // ramped in as well as its output.
        applyRamp (second, 0.0f, step);
        derived().processImpl (second, args...);
        applyRamp (second, 0.0f, step);

        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::add (block.getChannelPointer (ch), second.getChannelPointer (ch), (int) numSamples);
    }

};
} // namespace zov
