#pragma once

#include "../processor/ProcessorFixture.h"
#include "../support/MessageLoop.h"

#include <editor/CutoffSet.h>

namespace quillon_test
{
/** The real processor, with the clocks the editor's controls run on made callable. */
struct EditorFixture : ProcessorFixture
{
    /** One pass of each clock a control may wait for: parameter attachments (60 Hz),
        parameter callbacks (60 Hz) and state-tree attachments (24 Hz). */
    static void tickClocks()
    {
        juce::SharedResourcePointer<zov::APVTSAttachment::Manager> attachments;
        juce::SharedResourcePointer<zov::APVTSCallback::Manager> callbacks;
        juce::SharedResourcePointer<zov::ValueTreeAttachment::Manager> treeAttachments;
        attachments->tick();
        callbacks->tick();
        treeAttachments->tick();
    }

    juce::ValueTree& root() { return processor->rootTree; }

    /** The frequency cutoff k's filter runs at in the DSP (every band has the same). */
    float dspCutoff (int k) { return band (0).getBandFilter (k).getRequestedFrequency(); }

    CutoffSet::Frequencies dspCutoffs()
    {
        CutoffSet::Frequencies f {};
        for (int k = 0; k < CutoffSet::count; ++k)
            f[(size_t) k] = dspCutoff (k);
        return f;
    }

    void setCutoffs (const CutoffSet::Frequencies& f)
    {
        for (int k = 0; k < CutoffSet::count; ++k)
            set (cutoffNames[(size_t) k], f[(size_t) k]);
    }

    /** Parameters and tree, as the host would save them. */
    juce::MemoryBlock savedState()
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        return block;
    }
};
} // namespace quillon_test
