/*
 * Checks a processor built without a host, from its fixed answers and bus layouts to its settings
 * file and shared property tree. The fixture gives each test a new processor and settings folder,
 * so a bus enabled or a listener added in one test cannot affect another. The sidechain tests
 * share one order: change the bus, prepare, then read the outcome from the root tree and the
 * bands.
 */
#include "ProcessorFixture.h"

#include "../support/BusLayoutCases.h"
#include "../support/MessageLoop.h"

namespace
{
using quillon_test::ProcessorFixture;
using Set = juce::AudioChannelSet;

TEST_F (ProcessorFixture, GivesTheFixedAnswersOfAnAudioEffect)
{
    EXPECT_EQ (processor->getName(), "Quillon");
    EXPECT_EQ (processor->getLatencySamples(), 0);
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), juce::String());
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor->getParameters().size(), 58);
}

TEST_F (ProcessorFixture, DeclaresInputSidechainAndOutputBuses)
{
    // Fatal checks, because getBus returns null for an index out of range and the pointers below
    // are dereferenced unchecked.
    ASSERT_EQ (processor->getBusCount (true), 2);
    ASSERT_EQ (processor->getBusCount (false), 1);

    const auto* input = processor->getBus (true, 0);
    const auto* sidechain = processor->getBus (true, 1);
    const auto* output = processor->getBus (false, 0);

    EXPECT_EQ (input->getName(), "Input");
    EXPECT_EQ (sidechain->getName(), "Sidechain");
    EXPECT_EQ (output->getName(), "Output");
    EXPECT_TRUE (input->isEnabled());
    EXPECT_FALSE (sidechain->isEnabled());
    EXPECT_TRUE (output->isEnabled());
    EXPECT_EQ (input->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (sidechain->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (output->getDefaultLayout(), Set::stereo());
}

TEST_F (ProcessorFixture, AcceptsMatchingMonoOrStereoMainBusesWithASidechainOfAtMostTwoChannels)
{
    // Non-fatal, so one run reports each failing layout by its description.
    for (const auto& c : zov_test::busLayoutCases())
        EXPECT_EQ (processor->checkBusesLayoutSupported (c.layout()), c.accepted) << c.describe();
}

TEST_F (ProcessorFixture, WritesTheAcceptedStateTagIntoItsOwnSettingsFolder)
{
    auto* common = processor->settings.getCommonSettings (true);
    ASSERT_NE (common, nullptr);
    EXPECT_EQ (common->getValue ("SaveDataAppTag"), "QuillonState");

    // Destruction writes the settings file, so it must come before the search. The common pointer
    // belongs to the settings and is not used after this.
    processor.reset();
    const auto files = settingsFolder.folder.findChildFiles (juce::File::findFiles, true, "*.config");
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].loadFileAsString().contains ("QuillonState"));
}

TEST_F (ProcessorFixture, PreparationPublishesWhetherASidechainIsAvailable)
{
    auto& tree = processor->rootTree;
    prepare (48000.0, 256);
    // An absent property would also read as false here.
    EXPECT_FALSE ((bool) tree[sidechainAvailableIdt]);
    EXPECT_FALSE (processor->isSidechainActive());

    processor->releaseResources();
    ASSERT_TRUE (processor->getBus (true, 1)->enable());
    prepare (48000.0, 256);

    EXPECT_TRUE ((bool) tree[sidechainAvailableIdt]);
    EXPECT_TRUE (processor->isSidechainActive());
    // Enabling the bus gives it its stereo default, hence two detector channels in each band.
    for (int b = 0; b < QuillonAudioProcessor::numBands; ++b)
        EXPECT_EQ (band (b).getDetectorChannels (DynamicFilter::sidechainSource), 2) << b;

    // The return trip shows that preparation also clears the flag.
    processor->releaseResources();
    ASSERT_TRUE (processor->getBus (true, 1)->enable (false));
    prepare (48000.0, 256);
    EXPECT_FALSE ((bool) tree[sidechainAvailableIdt]);
}

TEST_F (ProcessorFixture, PreparationOffTheMessageThreadHandsTheTreeWriteOver)
{
    ASSERT_TRUE (processor->getBus (true, 1)->enable());

    std::thread host ([this] { prepare (44100.0, 128); });
    host.join();

    // The join guarantees that preparation has finished, yet the flag is still false because this
    // thread has not dispatched any messages. Pumping them lets the write arrive.
    EXPECT_FALSE ((bool) processor->rootTree[sidechainAvailableIdt]);
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([this] { return (bool) processor->rootTree[sidechainAvailableIdt]; }, 2000));
}

struct PropertyRecorder : juce::ValueTree::Listener
{
    // Keeps order and duplicates, and ignores which tree changed, so changes in child trees would
    // be recorded too.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        received.push_back (property);
    }

    std::vector<juce::Identifier> received;
};

TEST_F (ProcessorFixture, CreatingTheEditorResendsTheSixSharedProperties)
{
    PropertyRecorder recorder;
    processor->rootTree.addListener (&recorder);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (editor, nullptr);

    // Compared as a whole sequence, so an extra, missing, repeated or reordered notification
    // fails. Setting a property to its existing value notifies nobody, so the resend has to be
    // explicit.
    const std::vector<juce::Identifier> expected { currentBandIndexIdt, keyListenBandIdt, expanderMaxGainIdt,
                                                   gainOriginIdt, sidechainAvailableIdt, limiterStateIdt };
    EXPECT_EQ (recorder.received, expected);

    // The tree keeps a raw pointer to the recorder, which dies before the fixture's processor
    // does.
    processor->rootTree.removeListener (&recorder);
    editor.reset();
}
} // namespace
