#pragma once

namespace zov
{
/** What a response plot reads of a filter: its magnitude function and how to draw it. */
class FilterWithDrawableResponse
{
public:
    /** Multiplies magnitudes[i] by the filter's magnitude at frequencies[i] (Hz), using
        scratch as work space, for i < count. Runs on the plot thread. */
    using ResponseFunction = std::function<void (const double* frequencies, double* magnitudes, double* scratch, int count)>;

    FilterWithDrawableResponse() = default;
    virtual ~FilterWithDrawableResponse() = default;

    bool inCombinedCurve = true;
    /** Raised whenever the live coefficients or the design change; taken by the response function. */
    std::atomic<bool> responseChanged { false };
    juce::Colour firstColour { 0x00ffffff }, secondColour { 0x00ffffff };
    bool filled = false, ownCurve = true;
    ResponseFunction responseFunction;

    JUCE_DECLARE_NON_COPYABLE (FilterWithDrawableResponse)
};
} // namespace zov
