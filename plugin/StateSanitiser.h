#pragma once

#include <zov_tools/include_zov_tools.h>

// Restored state comes from host projects and preset files that may be damaged or
// hostile. These run on the stored trees before they are merged into the live ones,
// so no reaction, DSP object or editor ever sees a value outside its set.

/** Removes every "value" that would not reach the parameter store as a finite float,
    so the parameter keeps its current value. */
void sanitiseRestoredParameters (juce::ValueTree& storedParameters);

/** Brings the stored ROOT_TREE's settings into their value sets, at any depth:
    indices and modes are clamped or reset, cutoffs and the expander's maximum gain
    must be finite and are clamped, switches become booleans (a restore of an
    unchanged switch then notifies nobody), and SIDECHAIN_AVAILABLE is dropped because it
    describes the current buses, not the stored ones. A number that is not finite
    and has no fallback is dropped, so the live value stays. */
void sanitiseRestoredTree (juce::ValueTree& storedRootTree);
