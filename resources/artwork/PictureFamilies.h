#pragma once

/** Names of the picture list's families: band variants of one picture, in band
    order 0..4 (the upper knobs add the white one, the meters are right then left). */
namespace PictureFamilies
{
inline constexpr const char* none = ""; // a single picture
inline constexpr const char* keyListenLit = "key listen lit";
inline constexpr const char* buttonOff = "button off";
inline constexpr const char* buttonOn = "button on";
inline constexpr const char* powerOff = "power off";
inline constexpr const char* powerOn = "power on";
inline constexpr const char* bandDisc = "band disc";
inline constexpr const char* greyBandDisc = "grey band disc";
inline constexpr const char* lowerKnob = "lower knob";
inline constexpr const char* upperKnob = "upper knob";
inline constexpr const char* meter = "meter";
} // namespace PictureFamilies
