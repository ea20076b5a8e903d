#pragma once

#include <zov_tools/include_zov_tools.h>

/** Type of band 1..5's subtree under BANDS: "BAND_1" .. "BAND_5". */
juce::Identifier bandTreeType (int bandNumber);

/** A new ROOT_TREE holding every non-parameter setting at its default, with
    children BANDS (BAND_1 .. BAND_5), MIDSIDETREE and STEREO_MODE_TREE. */
juce::ValueTree createRootTree();
