#include "RootTree.h"

#include "SharedConstants.h"

juce::Identifier bandTreeType (int bandNumber)
{
    return "BAND_" + juce::String (bandNumber);
}

juce::ValueTree createRootTree()
{
    constexpr int numBands = 5;

    juce::ValueTree bands (bandsIdt);

    for (int band = 1; band <= numBands; ++band)
        bands.appendChild (juce::ValueTree (bandTreeType (band), { { detectorSourceIdt, 1 },
                                                                   { rmsWindowIdt, 0 },
                                                                   { punchEnabledIdt, true },
                                                                   { sourceHighpassCutoffIdt, 20.0 },
                                                                   { sourceLowpassCutoffIdt, 20000.0 } }),
                           nullptr);

    return juce::ValueTree (rootTreeIdt,
                            { { currentBandIndexIdt, 0 },
                              { sidechainAvailableIdt, false },
                              { keyListenBandIdt, -1 },
                              { expanderMaxGainIdt, 6.0 },
                              { FUGModeIdt, false },
                              { limiterStateIdt, 0 },
                              { gainOriginIdt, 1 } },
                            { bands,
                              juce::ValueTree (midSideTreeIdt, { { msEncodeInIdt, false }, { msEncodeOutIdt, false } }),
                              juce::ValueTree (stereoModeTreeIdt, { { stereoModeIdt, 0 } }) });
}
