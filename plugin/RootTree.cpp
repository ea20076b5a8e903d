/*
 * Builds a fresh default settings tree on each call: the band subtrees are filled first, then
 * handed to the root together with the two mode subtrees. The defaults are read from the shared
 * value sets, so editing those changes what a new tree starts with.
 */
#include "RootTree.h"

#include "SharedConstants.h"

// Counts from 1, unlike the band index that ParameterIDs::ofBand takes: index 2 there is number 3
// here.
juce::Identifier bandTreeType (int bandNumber)
{
    return "BAND_" + juce::String (bandNumber);
}

juce::ValueTree createRootTree()
{
    juce::ValueTree bands (bandsIdt);

    // Both bounds are inclusive because the number becomes part of the type, so BAND_1 ends up as
    // child 0.
    for (int band = 1; band <= Bands::count; ++band)
        bands.appendChild (juce::ValueTree (bandTreeType (band), { { detectorSourceIdt, detectorSources.first },
                                                                   { rmsWindowIdt, rmsWindowRange.minimum },
                                                                   { punchEnabledIdt, true },
                                                                   { sourceHighpassCutoffIdt, Cutoffs::sourceRange.minimum },
                                                                   { sourceLowpassCutoffIdt, Cutoffs::sourceRange.maximum } }),
                           nullptr);

    return juce::ValueTree (rootTreeIdt,
                            { { currentBandIndexIdt, Bands::indices.minimum },
                              { sidechainAvailableIdt, false },
                              { keyListenBandIdt, Bands::none },
                              { expanderMaxGainIdt, expanderMaxGainChoices.front() },
                              { FUGModeIdt, false },
                              { limiterStateIdt, limiterStateDefault },
                              { gainOriginIdt, gainOrigins.last() } },
                            { bands,
                              juce::ValueTree (midSideTreeIdt, { { msEncodeInIdt, false }, { msEncodeOutIdt, false } }),
                              juce::ValueTree (stereoModeTreeIdt, { { stereoModeIdt, stereoModes.first } }) });
}
