/*
 * Answers whether the wide loops can run, and holds the process-wide switch that starts at that
 * answer.
 */
namespace zov
{
bool WideLanes::isSupported() noexcept
{
#if ZOV_WIDE_LANES
    static const bool supported = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    return supported;
#else
    return false;
#endif
}

std::atomic<bool>& WideLanes::enabled() noexcept
{
    static std::atomic<bool> flag { isSupported() };
    return flag;
}
} // namespace zov
