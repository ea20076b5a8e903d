/*
 * Checks that a processor restored from a saved state sounds like the one it was saved from, and
 * that restoring a state changes the tree only where a value differs. FreshAndRestored configures
 * a processor, saves it before any audio has run, loads the bytes into a second one and renders
 * the same burst through both. The remaining tests use the fixture's processor directly: one
 * compares DSP getters with tree values, the other listens to the tree during restores.
 */
#include "ProcessorFixture.h"

#include <functional>

namespace
{
using quillon_test::ProcessorFixture;

constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// The returned block owns its bytes, so it stays usable after the processor is changed or
// replaced.
juce::MemoryBlock saveOf (QuillonAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Counts every property change below a tree. */
struct ChangeCounter : juce::ValueTree::Listener
{
    // A ValueTree is a handle on shared data, but listeners belong to the handle they were added
    // to. The counter therefore keeps its own handle and unregisters from that same one.
    explicit ChangeCounter (juce::ValueTree t) : tree (std::move (t)) { tree.addListener (this); }
    ~ChangeCounter() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property) override
    {
        // Duplicates are kept, so the array's size is the number of notifications and its text
        // tells which property caused them.
        heard.add (changed.getType().toString() + "." + property.toString());
    }

    juce::ValueTree tree;
    juce::StringArray heard;
};

/** Silence, then a loud burst: the onset is where punch, attack and the detector
    settings show most. */
juce::AudioBuffer<float> burst()
{
    // At 48 kHz the 24000 samples last 0.5 s; clearing the first 4800 in both channels leaves 0.1
    // s of silence before the onset.
    auto signal = zov_test::makeNoise (2, 24000, 0.9f, 5);
    signal.clear (0, 0, 4800);
    signal.clear (1, 0, 4800);
    return signal;
}

struct FreshAndRestored : ProcessorFixture
{
    juce::AudioBuffer<float> render (QuillonAudioProcessor& p)
    {
        // Preparation comes after configuring or restoring, so a setting that preparation resets
        // in only one processor shows up as a difference.
        p.prepareToPlay (rate, blockSize);
        auto buffer = burst();
        juce::MidiBuffer midi;

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            // The block refers to the buffer's own memory, so processing writes straight into the
            // result. 24000 samples make 93 blocks of 256 and a last one of 192, which also
            // exercises a short block.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                            std::min (blockSize, buffer.getNumSamples() - start));
            p.processBlock (block, midi);
        }

        return buffer;
    }

    /** Configures the fixture's processor, saves it, restores a fresh one from that
        state and renders the same burst through both. */
    void expectTheSameSound (const std::function<void()>& configure)
    {
        // A new processor for each call keeps the previous case's settings out of this one.
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);
        configure();
        // Saved before rendering, so the restored processor is not compared with one whose state
        // was taken after audio had run.
        const auto saved = saveOf (*processor);

        QuillonAudioProcessor restored (settingsFolder.folder);
        restored.setStateInformation (saved.getData(), (int) saved.getSize());

        const auto expected = render (*processor);
        const auto actual = render (restored);
        EXPECT_EQ (zov_test::maxDifference (actual, expected), 0.0f);
        // Two silent outputs would also be identical, so channel 0 must carry a real signal for
        // the comparison to mean anything.
        EXPECT_GT (zov_test::rms (expected, 0, 0, expected.getNumSamples()), 0.01);
    }
};

TEST_F (FreshAndRestored, SoundTheSameForEveryBandSetting)
{
    struct Case
    {
        const char* name;
        // Takes the fixture rather than a processor, because the processor is replaced just before
        // the function runs.
        std::function<void (FreshAndRestored&)> configure;
    };

    const Case cases[] {
        { "defaults", [] (FreshAndRestored&) {} },
        // Punch is on in every band tree: the fresh instance must already punch.
        { "punch 50 ms, all bands compressing", [] (FreshAndRestored& f)
          {
              for (int b = 0; b < 5; ++b)
              {
                  f.set (id (b, "_punch"), 50.0f);
                  f.set (id (b, "_threshold"), -40.0f);
              }
          } },
        { "punch off", [] (FreshAndRestored& f)
          {
              // Parameter names count bands from 1 while bandTree counts from 0, so both lines
              // address the third band.
              f.set ("3_threshold", -40.0f);
              f.bandTree (2).setProperty (punchEnabledIdt, false, nullptr);
          } },
        { "RMS window", [] (FreshAndRestored& f)
          {
              // The low threshold lets the burst drive this band's dynamics, so that a lost RMS
              // window can be heard in the output.
              f.set ("2_threshold", -40.0f);
              f.bandTree (1).setProperty (rmsWindowIdt, 30, nullptr);
          } },
        { "input source with its cutoffs", [] (FreshAndRestored& f)
          {
              f.set ("1_threshold", -40.0f);
              f.bandTree (0).setProperty (detectorSourceIdt, 2, nullptr);
              f.bandTree (0).setProperty (sourceHighpassCutoffIdt, 200.0, nullptr);
              f.bandTree (0).setProperty (sourceLowpassCutoffIdt, 3000.0, nullptr);
          } },
        { "F-UG, limiter, mid/side and stereo mode", [] (FreshAndRestored& f)
          {
              f.set ("4_threshold", -40.0f);
              auto& tree = f.processor->rootTree;
              tree.setProperty (FUGModeIdt, true, nullptr);
              tree.setProperty (limiterStateIdt, 3, nullptr);
              tree.setProperty (expanderMaxGainIdt, 12.0, nullptr);
              tree.getChildWithName (midSideTreeIdt).setProperty (msEncodeInIdt, true, nullptr);
              tree.getChildWithName (stereoModeTreeIdt).setProperty (stereoModeIdt, 4, nullptr);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectTheSameSound ([&] { c.configure (*this); });
    }
}

// Nothing is written to the tree here, so the values compared are those the fixture's processor
// starts with.
TEST_F (ProcessorFixture, TheDspStartsFromTheTreesValues)
{
    for (int b = 0; b < 5; ++b)
    {
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (dynamics (b, i).isPunchEnabled(), (bool) bandTree (b)[punchEnabledIdt]) << b;
            // The property is read as an int first, so the window is compared in whole
            // milliseconds.
            EXPECT_EQ (dynamics (b, i).getRmsWindowMs(), (float) (int) bandTree (b)[rmsWindowIdt]) << b;
            EXPECT_EQ (dynamics (b, i).getExpanderMaxGain(), (float) (double) processor->rootTree[expanderMaxGainIdt]) << b;
        }

        EXPECT_EQ (band (b).getDetectorSource(), (int) bandTree (b)[detectorSourceIdt]) << b;
        EXPECT_EQ (band (b).getDifferenceMode(), (bool) processor->rootTree[FUGModeIdt]) << b;
    }
}

TEST_F (ProcessorFixture, RestoringAnUnchangedStateNotifiesNobodyAndKeepsBooleans)
{
    struct Case
    {
        juce::String path; // below ROOT_TREE
        juce::Identifier property;
    };

    const Case cases[] {
        { "", FUGModeIdt },
        { "BANDS/BAND_1", punchEnabledIdt },
        { "BANDS/BAND_5", punchEnabledIdt },
        { "MIDSIDETREE", msEncodeInIdt },
        { "MIDSIDETREE", msEncodeOutIdt },
    };

    // Looks the processor up on every call, so it stays valid when the loop replaces it. An empty
    // path yields the root itself; "BANDS/BAND_1" steps from the root to BANDS and then to BAND_1.
    auto treeAt = [this] (const juce::String& path)
    {
        auto tree = processor->rootTree;
        for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
            if (part.isNotEmpty())
                tree = tree.getChildWithName (part);
        return tree;
    };

    for (const auto& c : cases)
    {
        for (const bool value : { false, true })
        {
            SCOPED_TRACE (c.path + " " + c.property.toString() + " = " + (value ? "true" : "false"));
            processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.folder);
            treeAt (c.path).setProperty (c.property, value, nullptr);
            const auto saved = saveOf (*processor);

            {
                // The inner scope ends this counter before the switch is flipped below, so the
                // flip is not recorded.
                ChangeCounter counter (processor->rootTree);
                processor->setStateInformation (saved.getData(), (int) saved.getSize());
                EXPECT_TRUE (counter.heard.isEmpty()) << counter.heard.joinIntoString (", ");
            }

            // A restore that does change the switch leaves a boolean, as the editor writes it.
            treeAt (c.path).setProperty (c.property, ! value, nullptr);
            // Created after the flip, so the one change expected is the restore's own. With value
            // false, the tree was flipped to true and the restore brings it back to false.
            ChangeCounter counter (processor->rootTree);
            processor->setStateInformation (saved.getData(), (int) saved.getSize());
            EXPECT_EQ (counter.heard.size(), 1) << counter.heard.joinIntoString (", ");
            // ValueTree treats an equal value of another type as a change, so a switch left as
            // text or a number would notify again on the next restore.
            EXPECT_TRUE (treeAt (c.path)[c.property].isBool());
            EXPECT_EQ ((bool) treeAt (c.path)[c.property], value);

            // ... so a second restore of the same state is silent again.
            ChangeCounter again (processor->rootTree);
            processor->setStateInformation (saved.getData(), (int) saved.getSize());
            EXPECT_TRUE (again.heard.isEmpty()) << again.heard.joinIntoString (", ");
        }
    }
}
} // namespace
