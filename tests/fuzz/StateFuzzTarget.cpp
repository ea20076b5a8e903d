// Feeds arbitrary bytes to the processor's state restore, then processes audio:
// nothing may crash and the output must stay finite.
//
//   quillon_state_fuzz --write-seeds=DIR   writes a seed corpus and exits
//   quillon_state_fuzz DIR [libFuzzer flags]

#include <zov_tools/include_zov_tools.h>
#include <PluginProcessor.h>

#include "../support/TemporaryFolder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Member order matters here: construction runs top to bottom, so JUCE and the settings folder
// exist before the processor that needs them. Destruction runs in reverse, so the processor goes
// before both.
struct FuzzHost
{
    juce::ScopedJuceInitialiser_GUI juce; // this thread is the message thread
    zov_test::TemporaryFolder settingsFolder { "quillon_fuzz" };
    std::unique_ptr<juce::AudioProcessor> processor = std::make_unique<QuillonAudioProcessor> (settingsFolder.get());
    juce::MemoryBlock defaults;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    juce::Random random { 1 };

    FuzzHost()
    {
        // The processor is prepared before its state is read, so the stored defaults are those of
        // a processor ready to play.
        processor->prepareToPlay (sampleRate, blockSize);
        processor->getStateInformation (defaults);
    }

    // Runs four blocks of 256 samples, 1024 in all or about 21 ms at 48 kHz, so a bad value that
    // needs more than one block to reach the output can still show.
    void processAndCheck()
    {
        for (int block = 0; block < 4; ++block)
        {
            // processBlock writes its output over its input, so each block needs fresh noise. A
            // draw of 0.75 becomes 0.5, and the range is -1 up to just below 1.
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            processor->processBlock (buffer, midi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                    {
                        std::fprintf (stderr, "non-finite output at block %d, channel %d, sample %d\n", block, ch, i);
                        // Aborting makes libFuzzer report a crash and keep the input that led to
                        // it.
                        std::abort();
                    }
        }
    }
};

// Built on the first call and kept until exit, so seed writing and all fuzz inputs share one
// processor instead of paying for a new one each time.
FuzzHost& host()
{
    static FuzzHost h;
    return h;
}

//==============================================================================
void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock textBlock (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    xml.writeTo (out);
    return block;
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    auto& h = host();

    writeSeed (folder, "defaults.xml", h.defaults);
    writeSeed (folder, "empty", {});

    auto xml = juce::parseXML (h.defaults.toString());

    // The edits below dereference both children. If the defaults don't parse or lack either one,
    // the folder keeps just the two seeds written so far.
    if (xml == nullptr || xml->getChildByName ("Parameters") == nullptr || xml->getChildByName ("ROOT_TREE") == nullptr)
        return;

    juce::MemoryBlock binary;
    // Holds the same XML content as defaults.xml, wrapped in the binary form that JUCE's own state
    // helpers use.
    juce::AudioProcessor::copyXmlToBinary (*xml, binary);
    writeSeed (folder, "defaults.bin", binary);

    // Every value away from its default.
    for (auto* p : xml->getChildByName ("Parameters")->getChildIterator())
        p->setAttribute ("value", p->getDoubleAttribute ("value") + 1.5);

    auto* tree = xml->getChildByName ("ROOT_TREE");
    tree->setAttribute ("KEY_LISTEN_BAND", 2);
    tree->setAttribute ("LIMITER_STATE", 3);
    tree->getChildByName ("STEREO_MODE_TREE")->setAttribute ("STEREO_MODE", 3);
    tree->getChildByName ("MIDSIDETREE")->setAttribute ("MS_ENCODE_IN", 1);

    for (auto* band : tree->getChildByName ("BANDS")->getChildIterator())
    {
        band->setAttribute ("DETECTOR_SOURCE", 3);
        band->setAttribute ("RMS_WINDOW", 40);
        band->setAttribute ("SOURCE_HP_CUTOFF", 200.0);
    }

    writeSeed (folder, "changed.xml", textBlock (*xml));

    // Values outside every value set.
    tree->setAttribute ("CURRENT_BAND_INDEX", 7);
    // The edits add up on one XML tree: this replaces the 2 from changed.xml, while its shifted
    // parameters and STEREO_MODE 3 carry over into hostile.xml.
    tree->setAttribute ("KEY_LISTEN_BAND", -9);
    tree->setAttribute ("EXPANDER_MAX_GAIN", "nan");
    for (auto* band : tree->getChildByName ("BANDS")->getChildIterator())
    {
        band->setAttribute ("RMS_WINDOW", "1e8");
        band->setAttribute ("SOURCE_LP_CUTOFF", "inf");
    }
    writeSeed (folder, "hostile.xml", textBlock (*xml));
}
} // namespace

// libFuzzer calls this once, before the first input, which leaves room to handle the seed option
// and exit without fuzzing.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
    {
        const juce::String arg ((*argv)[i]);

        if (arg.startsWith ("--write-seeds="))
        {
            // A relative path resolves against the working directory, so "--write-seeds=out"
            // writes to "out" below it; an absolute path is taken as it is.
            writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (arg.fromFirstOccurrenceOf ("=", false, false)));
            std::exit (0);
        }
    }

    // Builds the processor now, so the first input isn't charged for the start-up time.
    host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = host();

    // Every input meets the same stored values, so a failure reproduces from its input.
    h.processor->setStateInformation (h.defaults.getData(), (int) h.defaults.getSize());
    h.processor->setStateInformation (data, (int) size);
    h.processAndCheck();

    juce::MemoryBlock saved;
    // The saved bytes are dropped: this call is here to run the save code on whatever state the
    // input left behind.
    h.processor->getStateInformation (saved);
    return 0;
}
