#pragma once

#include <zov_tools/include_zov_tools.h>

// Restored state comes from host projects and preset files that may be damaged or
// hostile. These run on the stored trees before anything is merged into the live
// ones, so no reaction, DSP object or editor ever sees a value outside its set, and
// a damaged document is refused as a whole instead of half applied.

/** False when a stored "value" is not a number a float can hold (text that is not a
    number, NaN, infinity, beyond the float range): the document is damaged. */
bool sanitiseRestoredParameters (juce::ValueTree& storedParameters);

/** Brings the stored ROOT_TREE's settings into their value sets, at any depth:
    indices and modes are clamped or reset, cutoffs and the expander's maximum gain
    are clamped, switches become booleans (a restore of an unchanged switch then
    notifies nobody), and SIDECHAIN_AVAILABLE is dropped because it describes the
    current buses, not the stored ones. False when a setting is not a finite number
    (or, for a switch, a number or "true"/"false"): the document is damaged. */
bool sanitiseRestoredTree (juce::ValueTree& storedRootTree);
