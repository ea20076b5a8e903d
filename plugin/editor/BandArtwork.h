#pragma once

#include "../ValueSets.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** The editor's band artwork, decoded once per process through the image cache.
    Families that exist once per band take a band index 0..4; an index outside
    the bands is clamped, so a damaged band index never reads past a table. */
namespace BandArtwork
{
/** The sixth upper knob strip, white, shown before a band is bound. */
constexpr int whiteKnob = Bands::count;

/** Decodes at once, on worker threads, every picture an editor opening on band shows
    (the panels are built on the first band and then bound to band), into the image
    cache; keep the result until the editor is built. meanwhile, if given, runs on the
    calling thread while the workers decode. */
std::vector<juce::Image> decodeForOpening (int band, const std::function<void()>& meanwhile = nullptr);

/** 128 frames of 100 x 100; variant 0..4 by band, whiteKnob for the white one. */
juce::Image upperKnob (int variant);
/** 128 frames of 68 x 68. */
juce::Image lowerKnob (int band);
juce::Image buttonOff (int band);
juce::Image buttonOn (int band);
juce::Image powerOff (int band);
juce::Image powerOn (int band);
juce::Image keyListen();
juce::Image keyListenHover (int band);
juce::Image dot (int band);
juce::Image greyDot (int band);

juce::Image channelSelectBox();
juce::Image knobInputBox();
juce::Image sourceInputBox();
juce::Image modeBox();
juce::Image rmsBox();
juce::Image sourceCutoffBox();
} // namespace BandArtwork
