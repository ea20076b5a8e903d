#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && JUCE_USE_SIMD && (defined(__GNUC__) || defined(__clang__))
 #include <immintrin.h>
 /** 1 where four-double (AVX2 and FMA) filter loops are compiled in as run-time clones. */
 #define ZOV_WIDE_LANES 1
 #define ZOV_WIDE_LANES_TARGET __attribute__ ((target ("avx2,fma")))
#else
 #define ZOV_WIDE_LANES 0
 #define ZOV_WIDE_LANES_TARGET
#endif

namespace zov
{
/** Whether the audio loops (filter sections, gain computers) use their AVX2/FMA
    versions. The shipped binary targets baseline x86-64, so the wide loops are
    separate clones chosen at run time; the SSE2 loops stay and are what every other
    host runs. */
struct WideLanes
{
    /** The processor has AVX2 and FMA, and the clones are compiled in. */
    static bool isSupported() noexcept;

    /** Supported and not switched off. Read once per filter pass. */
    static bool isEnabled() noexcept { return enabled().load (std::memory_order_relaxed); }

    /** Tests and comparisons: false forces the SSE2 loops; true is ignored where
        the processor lacks the instructions. */
    static void setEnabled (bool shouldUseWideLanes) noexcept
    {
        enabled().store (shouldUseWideLanes && isSupported(), std::memory_order_relaxed);
    }

    /** Tests and benchmarks: a choice for one scope, the previous one restored after.
        Gain computers take the choice when they are prepared. */
    struct ScopedChoice
    {
        explicit ScopedChoice (bool useWideLanes) noexcept : previous (isEnabled()) { setEnabled (useWideLanes); }
        ~ScopedChoice() { setEnabled (previous); }

        const bool previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedChoice)
    };

private:
    static std::atomic<bool>& enabled() noexcept;
};
} // namespace zov
