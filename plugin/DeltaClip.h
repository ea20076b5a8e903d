#pragma once

namespace zov
{
/** A value that follows a target downwards at once but rises by at most
    `maxIncrease` per step. In screen coordinates (y grows downwards) a drawn
    peak therefore shows immediately and sinks slowly. */
template <typename FloatType>
struct DeltaClip
{
    DeltaClip (FloatType initialValue = FloatType (0),
               FloatType maximumIncrease = FloatType (2),
               FloatType otherLimit = FloatType (2)) noexcept
        : value (initialValue), maxIncrease (maximumIncrease), secondLimit (otherLimit)
    {
    }

    FloatType step (FloatType target) noexcept
    {
        value = value > target ? target : (target < value + maxIncrease ? target : value + maxIncrease);
        return value;
    }

    FloatType value;
    FloatType maxIncrease;
    FloatType secondLimit; // unused by the spectrum drawing
};
} // namespace zov
