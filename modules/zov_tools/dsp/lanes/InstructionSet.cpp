/*
 * Works out from the build flags and the processor which loops can run, and holds one process-wide
 * choice that starts at the widest.
 */
namespace zov
{
bool InstructionSets::isAvailable (InstructionSet set) noexcept
{
    switch (set)
    {
        case InstructionSet::scalar: return true;
        case InstructionSet::sse2: return ZOV_LANES_SSE2 != 0;
        case InstructionSet::avx2:
        {
           #if ZOV_LANES_AVX2
            // Asked once, at first use; FMA is required too because the AVX2 lanes use fused
            // multiply-adds.
            static const bool supported = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
            return supported;
           #else
            return false;
           #endif
        }
    }

    return false;
}

InstructionSet InstructionSets::widest() noexcept
{
    for (auto i = std::size (all); i-- > 0;)
        if (isAvailable (all[i]))
            return all[i];

    return InstructionSet::scalar;
}

void InstructionSets::choose (InstructionSet set) noexcept
{
    // Relies on the enumerators running from narrow to wide, and ends at the latest at scalar,
    // which is always available.
    while (! isAvailable (set))
        set = (InstructionSet) ((int) set - 1);

    choice().store (set, std::memory_order_relaxed);
}

const char* InstructionSets::nameOf (InstructionSet set) noexcept
{
    switch (set)
    {
        case InstructionSet::scalar: return "scalar";
        case InstructionSet::sse2: return "SSE2";
        case InstructionSet::avx2: return "AVX2";
    }

    return "";
}

std::atomic<InstructionSet>& InstructionSets::choice() noexcept
{
    // Initialised by the first caller, so a choice made before any preparation still holds.
    static std::atomic<InstructionSet> set { widest() };
    return set;
}
} // namespace zov
