#pragma once

namespace zov
{
/** A reader of tap that hands every level it is given to owner.setLevel. */
template <typename Owner>
std::unique_ptr<GainTap<float>::Reader> makeLevelReader (GainTap<float>& tap, Owner& owner)
{
    auto reader = std::make_unique<GainTap<float>::Reader> (tap);
    reader->callback = [&owner] (float v) { owner.setLevel (v); };
    return reader;
}
} // namespace zov
