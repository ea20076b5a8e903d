#pragma once

#include "BandColours.h"
#include "EmbeddedFont.h"
#include "ValueSets.h"

// Names and values shared by the processor, its state tree, its parameter layout
// and the editor. The identifier texts are part of the saved-state format.

/** Default frequency in Hz of cutoff 0..3; cutoff i lies between band i and band i + 1. */
inline const std::vector<float> initCutoffs { 60.0f, 350.0f, 1500.0f, 7000.0f };

/** Parameter ID of cutoff 0..3, same index as initCutoffs. */
inline const std::vector<juce::String> cutoffNames { "lowCutoff", "lowMidCutoff", "highMidCutoff", "highCutoff" };

/** The parameter IDs other than the cutoffs'. A band's parameter is "<band number><suffix>",
    e.g. "3_release"; its suffix is one of the band suffixes here. */
namespace ParameterIDs
{
inline const juce::String inputGain { "inputGain" };
inline const juce::String outputGain { "outputGain" };
inline const juce::String soloBand { "soloBand" };
inline const juce::String lookahead { "lookahead" };

inline const juce::String bandGain { "_gain" };
inline const juce::String threshold { "_threshold" };
inline const juce::String ratio { "_ratio" };
inline const juce::String punch { "_punch" };
inline const juce::String attack { "_attack" };
inline const juce::String hold { "_hold" };
inline const juce::String release { "_release" };
inline const juce::String bypass { "_bypass" };
inline const juce::String mute { "_mute" };
inline const juce::String dynamicsMode { "_dynamicsMode" };

/** The ID of a band parameter: band index 0..4 and a suffix such as ratio give "1_ratio". */
inline juce::String ofBand (int band, const juce::String& suffix)
{
    return juce::String (band + 1) + suffix;
}
} // namespace ParameterIDs

/** ID suffixes of a band's continuous parameters, in the band panel's knob order. */
inline const std::vector<juce::String> envelopeParams { ParameterIDs::bandGain, ParameterIDs::threshold, ParameterIDs::ratio, ParameterIDs::punch,
                                                        ParameterIDs::attack, ParameterIDs::hold, ParameterIDs::release };

/** ID suffixes of a band's switches. */
inline const std::vector<juce::String> buttonParams { ParameterIDs::bypass, ParameterIDs::mute };

/** Colour of band 0..4, then blue. */
inline const std::vector<juce::Colour> bandColours (bandColourValues.begin(), bandColourValues.end());

/** Display names of the detector stereo modes 0..5. */
inline const std::vector<juce::String>& modeNames = stereoModes.names;

/** Root tag of the saved state and of preset files. */
inline const juce::String saveStateTitle { "QuillonState" };

/** The band panel's fonts, built from embedded data on first use. */
extern const EmbeddedFont dinFont;
extern const EmbeddedFont myriadBoldFont;
extern const EmbeddedFont myriadRegularFont;

inline const juce::Identifier rootTreeIdt { "ROOT_TREE" };
inline const juce::Identifier currentBandIndexIdt { "CURRENT_BAND_INDEX" };
inline const juce::Identifier keyListenBandIdt { "KEY_LISTEN_BAND" };
inline const juce::Identifier expanderMaxGainIdt { "EXPANDER_MAX_GAIN" };
inline const juce::Identifier FUGModeIdt { "FUG_MODE" };
inline const juce::Identifier limiterStateIdt { "LIMITER_STATE" };
inline const juce::Identifier gainOriginIdt { "GAIN_ORIGIN" };
inline const juce::Identifier sidechainAvailableIdt { "SIDECHAIN_AVAILABLE" };
inline const juce::Identifier bandsIdt { "BANDS" };
inline const juce::Identifier detectorSourceIdt { "DETECTOR_SOURCE" };
inline const juce::Identifier rmsWindowIdt { "RMS_WINDOW" };
inline const juce::Identifier punchEnabledIdt { "PUNCH_ENABLED" };
inline const juce::Identifier sourceHighpassCutoffIdt { "SOURCE_HP_CUTOFF" };
inline const juce::Identifier sourceLowpassCutoffIdt { "SOURCE_LP_CUTOFF" };
inline const juce::Identifier midSideTreeIdt { "MIDSIDETREE" };
inline const juce::Identifier msEncodeInIdt { "MS_ENCODE_IN" };
inline const juce::Identifier msEncodeOutIdt { "MS_ENCODE_OUT" };
inline const juce::Identifier stereoModeTreeIdt { "STEREO_MODE_TREE" };
inline const juce::Identifier stereoModeIdt { "STEREO_MODE" };
// The preset the state was last loaded from or saved to, stored after ROOT_TREE.
inline const juce::Identifier presetTreeIdt { "PRESET_TREE" };
