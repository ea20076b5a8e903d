#pragma once

namespace zov
{
/** The instruction sets the audio loops are built for, narrowest first. */
enum class InstructionSet
{
    scalar,
    sse2,
    avx2
};

/** Which set the audio loops take. The shipped binary targets baseline x86-64, so the
    AVX2 loops are clones chosen at run time; the SSE2 loops are what every other
    x86 host runs, the scalar ones what any other processor (or a build with
    JUCE_USE_SIMD=0) runs. Filters, the shared crossover and the gain computers take
    the choice when they are prepared. */
struct InstructionSets
{
    static constexpr InstructionSet all[] { InstructionSet::scalar, InstructionSet::sse2, InstructionSet::avx2 };

    /** Compiled in, and the processor has the instructions. */
    static bool isAvailable (InstructionSet set) noexcept;

    /** The widest available set: the one chosen unless a test chose another. */
    static InstructionSet widest() noexcept;

    /** What preparations take now. */
    static InstructionSet chosen() noexcept { return choice().load (std::memory_order_relaxed); }

    /** Tests and comparisons: the widest available set not wider than the one asked for. */
    static void choose (InstructionSet set) noexcept;

    static const char* nameOf (InstructionSet set) noexcept;

    /** Tests and benchmarks: a choice for one scope, the previous one restored after. */
    struct ScopedChoice
    {
        explicit ScopedChoice (InstructionSet set) noexcept : previous (chosen()) { choose (set); }
        ~ScopedChoice() { choose (previous); }

        const InstructionSet previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedChoice)
    };

private:
    static std::atomic<InstructionSet>& choice() noexcept;
};
} // namespace zov
