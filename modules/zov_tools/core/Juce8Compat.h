#pragma once

// Small stand-ins for behaviour that differs between JUCE 7 and JUCE 8.
// Everything that depends on the JUCE version lives here.

namespace zov
{
/** JUCE 8's approximatelyEqual for floating-point values: exact comparison when
    either value is not finite, otherwise equal within FLT_MIN absolutely or
    FLT_EPSILON relative to the larger magnitude. JUCE 7's rule differs. */
template <typename T>
inline bool approximatelyEqualJuce8 (T a, T b) noexcept
{
    static_assert (std::is_floating_point_v<T>, "floating-point values only");

    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
        || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace zov

namespace zov
{
/** Calls every listener first to last, as JUCE 8's ListenerList::call does (JUCE 7's
    goes last to first). A listener may remove itself or an earlier one while called. */
template <typename ListenerClass, typename ArrayType, typename Callback>
void callListenersInOrder (juce::ListenerList<ListenerClass, ArrayType>& list, Callback&& callback)
{
    const auto& listeners = list.getListeners();

    for (int i = 0; i < listeners.size(); ++i)
    {
        auto* listener = listeners.getUnchecked (i);
        callback (*listener);

        // After a removal at or before i the next listener sits at i.
        if (i < listeners.size() && listeners.getUnchecked (i) != listener)
            --i;
        else if (i >= listeners.size())
            break;
    }
}
} // namespace zov

namespace zov
{
/** JUCE 8's Font (FontOptions (height).withMetricsKind (TypefaceMetricsKind::legacy)):
    a plain font of the default sans-serif face. JUCE 7 has only these metrics. */
inline juce::Font makeLegacyFont (float height)
{
    return juce::Font (height);
}
} // namespace zov
