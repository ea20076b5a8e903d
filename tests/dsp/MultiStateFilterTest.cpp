/*
 * Checks zov::MultiStateFilter by running float signals through it and comparing the output, the
 * live coefficients or the plotted magnitude with a result worked out another way. A Fixture
 * builds and prepares one filter, run() feeds it mono blocks in place, and expectLiveDesign() and
 * magnitudeAt() read back what the filter now uses. Frequency and type changes reach the live
 * sections when a block is processed, so tests run a block between a setter and a check of the
 * design. The expected results come from closed formulas, from a second filter that takes no
 * change, or from double-precision cascades.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/AllocationCounter.h"
#include "../support/MessageLoop.h"

#include <complex>

namespace
{
using zov::MSFilterType;
using Filter = zov::MultiStateFilter<false>;
using zov::SynchronousCoefficients::FilterInfo;

constexpr double pi = juce::MathConstants<double>::pi;
// Most fixtures prepare at 48 kHz after being constructed with this 44.1 kHz spec, so a filter
// that kept its first design would fail the coefficient checks.
const juce::dsp::ProcessSpec constructionSpec { 44100.0, 256, 2 };

// Keeps a filter together with the crossfade buffer it is given, both sized for the same channels
// and block length.
struct Fixture
{
    // The 0.707 and 1.0 are the same for every fixture, so a FilterInfo passed to
    // expectLiveDesign() has to repeat them to describe the same design.
    Fixture (MSFilterType type, float frequency, int order, int stages, double fs, juce::uint32 channels = 1, juce::uint32 blockSize = 512)
        : crossfade ((int) channels, (int) blockSize),
          filter (type, frequency, 0.707f, 1.0f, order, stages, constructionSpec, crossfade)
    {
        filter.prepare (juce::dsp::ProcessSpec { fs, blockSize, channels });
    }

    // Has to stay declared before filter: members are built in this order, and filter's
    // constructor is handed the buffer. It is also destroyed after the filter.
    juce::AudioBuffer<float> crossfade;
    Filter filter;
};

// Values lie in [-1, 1). The same seed gives the same samples, so failures repeat from run to run.
std::vector<float> noise (int n, int seed)
{
    juce::Random random (seed);
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = random.nextFloat() * 2.0f - 1.0f;
    return v;
}

// Runs the signal through the filter in blocks of blockSize, in place.
void run (Filter& filter, std::vector<float>& signal, int blockSize)
{
    // The last block is shorter when blockSize does not divide the length: 300 samples at 128 run
    // as 128, 128 and 44. An empty signal makes no call.
    for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
    {
        // An AudioBlock refers to these samples without copying them, which is why the result
        // lands in signal itself.
        float* channels[] = { signal.data() + start };
        const auto n = std::min ((size_t) blockSize, signal.size() - start);
        filter.process (juce::dsp::AudioBlock<float> (channels, 1, n));
    }
}

// Designs info afresh and compares it with the coefficients the live sections hold, so info must
// describe the state after the last block or preparation.
void expectLiveDesign (const Filter& filter, const FilterInfo& info)
{
    const auto list = zov::SynchronousCoefficients::designCoefficientList (info);
    const auto& sections = filter.getLiveSections().sections;
    // Asserted, not just expected, because the loop below relies on the layout. A failure leaves
    // this helper only; the calling test goes on.
    ASSERT_EQ (sections.size(), info.stages * list.size);

    for (int i = 0; i < sections.size(); ++i)
    {
        // Every stage repeats the whole list: with two sets and two stages, sections 0 to 3 use
        // sets 0, 1, 0, 1.
        const auto& set = list.sets[(size_t) (i % list.size)];
        const auto* raw = sections[i]->state->getRawCoefficients();
        const double expected[] = { set.b0, set.b1, set.b2, set.a1, set.a2 };
        // The tolerance is absolute up to a magnitude of 1 and relative above it: a coefficient of
        // -1.9 may be off by 1.9e-12.
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR (raw[k], expected[k], 1e-12 * std::max (1.0, std::abs (expected[k]))) << "section " << i << " value " << k;
    }
}

double magnitudeAt (Filter& filter, double frequency)
{
    // Each pointer leads to a single double, so the count passed below must stay 1. What arrives
    // in scratch is ignored.
    double magnitude = 1.0, scratch = 0.0;
    filter.responseFunction (&frequency, &magnitude, &scratch, 1);
    return magnitude;
}

TEST (MultiStateFilter, LinkwitzRileyLowPassIsMinusSixAtCutoff)
{
    // Each of the two second-order Butterworth stages has a gain of 1/sqrt(2) at the cutoff, so
    // together they give 1/2, which is 20 log10(0.5) = -6.0206 dB.
    Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 48000.0);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (magnitudeAt (f.filter, 1000.0)), -6.0206, 0.005);
    EXPECT_NEAR (magnitudeAt (f.filter, 50.0), 1.0, 1e-4);
    // The bilinear transform maps a frequency f to tan(pi f / fs), so the cascade's magnitude is 1
    // / (1 + r^4) with r the ratio of the two tangents. Here r is about 0.7673 / 0.06554 = 11.7,
    // which gives about 5.3e-5.
    EXPECT_NEAR (magnitudeAt (f.filter, 10000.0), std::pow (1.0 + std::pow (std::tan (pi * 10000.0 / 48000.0) / std::tan (pi * 1000.0 / 48000.0), 4.0), -1.0), 1e-5);
}

// Adding the two halves of the crossover must change phase only. This is checked twice: sample by
// sample against the all-pass design, and as a flat magnitude at single frequencies.
TEST (MultiStateFilter, CrossoverSumIsTheButterworthAllPass)
{
    const double fs = 48000.0;
    for (const float cutoff : { 60.0f, 1000.0f, 7000.0f })
    {
        SCOPED_TRACE (cutoff);
        Fixture low (MSFilterType::ButterworthLowPass, cutoff, 2, 2, fs);
        Fixture high (MSFilterType::ButterworthHighPass, cutoff, 2, 2, fs);
        Fixture all (MSFilterType::AllPassButterworth, cutoff, 1, 1, fs);

        // About 0.68 s at 48 kHz, long enough for the impulse response of the 60 Hz case to die
        // away before the sums below cut it off.
        const int n = 32768;
        std::vector<float> a ((size_t) n, 0.0f);
        a[0] = 1.0f;
        // Copied before the first run, because run() overwrites its input. After the three runs,
        // a, b and c hold impulse responses.
        auto b = a, c = a;
        run (low.filter, a, 512);
        run (high.filter, b, 512);
        run (all.filter, c, 512);

        double worst = 0.0;
        for (int i = 0; i < n; ++i)
            worst = std::max (worst, std::abs ((double) a[(size_t) i] + b[(size_t) i] - c[(size_t) i]));
        EXPECT_LT (worst, 2e-6);

        for (const double freq : { 20.0, 200.0, 1000.0, 5000.0, 20000.0 })
        {
            // The Fourier transform of the summed impulse response at one frequency. Its absolute
            // value is the gain there, which is 1 for an all-pass.
            std::complex<double> sum;
            for (int i = 0; i < n; ++i)
                sum += (double) (a[(size_t) i] + b[(size_t) i]) * std::polar (1.0, -2.0 * pi * freq * i / fs);
            EXPECT_NEAR (std::abs (sum), 1.0, 1e-3) << freq << " Hz";
        }
    }
}

TEST (MultiStateFilter, RequestedFrequencyIsLimited)
{
    struct Case
    {
        float request;
        // The request as the getter reports it right after the call, and the frequency the
        // coefficients are designed for once a block has run. They differ where a request is
        // accepted but limited.
        float requestedAfter, designedAt;
    };
    // A request of 5 Hz is remembered as 5 but designed at 10, and 22000 Hz is designed at
    // 21829.5, which is 0.99 times half of 44100. Ignored requests leave the fixture's 1000 Hz in
    // both places.
    const Case cases[] = {
        { 5.0f, 5.0f, 10.0f },
        { 22000.0f, 22000.0f, 21829.5f },
        { 22050.0f, 1000.0f, 1000.0f },      // at half the sample rate: ignored
        { 30000.0f, 1000.0f, 1000.0f },
        { std::nextafter (1000.0f, 2000.0f), 1000.0f, 1000.0f }, // approximately equal: ignored
        { std::numeric_limits<float>::quiet_NaN(), 1000.0f, 1000.0f },
        { 3000.0f, 3000.0f, 3000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request);
        Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 44100.0);
        f.filter.setFrequency (c.request);
        EXPECT_EQ (f.filter.getRequestedFrequency(), c.requestedAfter);

        // Silence is enough here: the block only has to be processed for the new design to go
        // live.
        std::vector<float> block (64, 0.0f);
        run (f.filter, block, 64);
        expectLiveDesign (f.filter, { 44100.0, c.designedAt, 0.707f, 1.0f, 2, 2, MSFilterType::ButterworthLowPass, false });
    }
}

// Double-precision reference of a cascade of biquads whose coefficients change per
// block while their memories carry on.
struct ReferenceCascade
{
    // Two memories for each section, kept between process() calls so that a change of coefficients
    // does not restart the cascade.
    std::vector<std::array<double, 2>> state;

    void process (const zov::SynchronousCoefficients::CoefficientList& list, int stages, float* data, int n)
    {
        // The first call creates the memories as zeros. Later calls with the same section count
        // leave their values alone.
        state.resize ((size_t) (stages * list.size));
        for (int i = 0; i < n; ++i)
        {
            double x = data[i];
            for (size_t s = 0; s < state.size(); ++s)
            {
                const auto& c = list.sets[s % (size_t) list.size];
                // Transposed direct form II. The first memory must be updated before the second,
                // because it needs the second one's value from the previous sample.
                const double y = c.b0 * x + state[s][0];
                state[s][0] = c.b1 * x - c.a1 * y + state[s][1];
                state[s][1] = c.b2 * x - c.a2 * y;
                x = y;
            }
            // The only rounding to float: between sections the value stays in double.
            data[i] = (float) x;
        }
    }
};

TEST (MultiStateFilter, FrequencySweepKeepsFilterMemory)
{
    const double fs = 48000.0;
    const int blockSize = 64, blocks = 60;
    Fixture f (MSFilterType::ButterworthLowPass, 500.0f, 2, 2, fs);
    ReferenceCascade reference;

    double worst = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        // Climbs from 500 Hz to just under 5000 Hz by about 3.9 % a block; block 30 is at about
        // 1581 Hz.
        const auto frequency = (float) (500.0 * std::pow (10.0, b / (double) blocks));
        f.filter.setFrequency (frequency);

        std::vector<float> in ((size_t) blockSize);
        // The index counts from the start of the test, so the sine keeps its phase across blocks
        // and any jump in the output comes from the filter.
        for (int i = 0; i < blockSize; ++i)
            in[(size_t) i] = (float) std::sin (2.0 * pi * 440.0 * (b * blockSize + i) / fs);
        auto expected = in;

        run (f.filter, in, blockSize);
        // Designed for this block's frequency while reference keeps its memories. A filter that
        // cleared or swapped its memories on a frequency change would drift away from it.
        reference.process (zov::SynchronousCoefficients::designCoefficientList ({ fs, frequency, 0.707f, 1.0f, 2, 2, MSFilterType::ButterworthLowPass, false }),
                           2, expected.data(), blockSize);

        for (int i = 0; i < blockSize; ++i)
            worst = std::max (worst, std::abs ((double) in[(size_t) i] - expected[(size_t) i]));
    }
    // Only the float rounding of the output remains (the signal stays below 1).
    EXPECT_LT (worst, 1e-7);
}

TEST (MultiStateFilter, QueuedTypeChangesPlayAsOneCrossfadeToTheNewest)
{
    const double fs = 48000.0;
    const int n = 256;
    Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, fs);
    Fixture oldReference (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, fs);
    Fixture newReference (MSFilterType::ButterworthHighPass, 1000.0f, 2, 2, fs);

    // Gives f and oldReference the same memories before the change. newReference is left cold
    // because the incoming design also starts from cleared memories.
    auto warmUp = noise (n, 1), warmUpCopy = warmUp;
    run (f.filter, warmUp, n);
    run (oldReference.filter, warmUpCopy, n);

    f.filter.changeFilterType (MSFilterType::HighPass, 0, 0);
    f.filter.changeFilterType (MSFilterType::Notch, 0, 0);
    f.filter.changeFilterType (MSFilterType::ButterworthHighPass, 0, 0);
    // All three changes found room in the queue, so none was put off.
    EXPECT_FALSE (f.filter.isTypeDesignDeferred());

    auto block = noise (n, 2);
    auto oldRun = block;
    auto newRun = block;
    // The incoming design hears the block fading in from 0, so its reference gets the same ramped
    // input.
    for (int i = 0; i < n; ++i)
        newRun[(size_t) i] *= (float) i / n;
    run (oldReference.filter, oldRun, n);
    run (newReference.filter, newRun, n);

    run (f.filter, block, n);
    for (int i = 0; i < n; ++i)
    {
        // The output is mixed with the same ramp again. At i = 128 it is half the old output plus
        // half the new one, and the new one was itself fed input at half level.
        const double x = (double) i / n;
        EXPECT_NEAR (block[(size_t) i], oldRun[(size_t) i] * (1.0 - x) + newRun[(size_t) i] * x, 1e-5) << i;
    }

    // A flag still up would mean another crossfade in the next block, for one of the types that
    // was passed over.
    EXPECT_FALSE (f.filter.isParameterFlagRaised ("FilterType"));
    expectLiveDesign (f.filter, { fs, 1000.0f, 0.707f, 1.0f, 2, 2, MSFilterType::ButterworthHighPass, false });

    // The next block is the new design alone.
    auto next = noise (n, 3), nextReference = next;
    // newReference has already heard the faded-in block, so its memories match those of the design
    // that is now live.
    run (f.filter, next, n);
    run (newReference.filter, nextReference, n);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR (next[(size_t) i], nextReference[(size_t) i], 1e-5);
}

TEST (MultiStateFilter, TypeChangeThenFrequencyChangeDesignsNewTypeAtNewFrequency)
{
    Fixture f (MSFilterType::AllPassButterworth, 1000.0f, 1, 1, 48000.0);
    f.filter.changeFilterType (MSFilterType::ButterworthHighPass, 0, 0);
    // Arrives while the type change is still waiting with a design made for 1000 Hz. The waiting
    // change must not bring the old frequency back.
    f.filter.setFrequency (250.0f);

    std::vector<float> block (128, 0.5f);
    run (f.filter, block, 128);
    // Order 2 and two stages are expected although the fixture was built with 1 and 1, so the
    // zeros passed with the type do not keep the old section layout.
    expectLiveDesign (f.filter, { 48000.0, 250.0f, 0.707f, 1.0f, 2, 2, MSFilterType::ButterworthHighPass, false });
}

TEST (MultiStateFilter, TypeChangeWithFullQueueIsDesignedLater)
{
    Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 48000.0);
    // One change more than the queue holds: three fit, as the test of queued changes shows, and
    // the fourth finds no free slot.
    const MSFilterType changes[] = { MSFilterType::HighPass, MSFilterType::Notch, MSFilterType::LowPass, MSFilterType::AllPassButterworth };
    for (const auto type : changes)
        f.filter.changeFilterType (type, 0, 0);

    EXPECT_TRUE (f.filter.isTypeDesignDeferred());
    // getType() names the newest request even though no design exists for it yet.
    EXPECT_EQ (f.filter.getType(), MSFilterType::AllPassButterworth);

    // No slot is free until the audio thread takes a set.
    f.filter.designDeferredType();
    EXPECT_TRUE (f.filter.isTypeDesignDeferred());

    std::vector<float> block (64, 0.0f);
    // Takes the waiting sets, which lowers the flag and frees slots for the type that was put off.
    run (f.filter, block, 64);
    EXPECT_FALSE (f.filter.isParameterFlagRaised ("FilterType"));

    // The retry timer designs the kept type on the message thread.
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return ! f.filter.isTypeDesignDeferred(); }, 2000));
    // Designed is not yet live: the raised flag means the set waits for the next block, which the
    // run below supplies.
    EXPECT_TRUE (f.filter.isParameterFlagRaised ("FilterType"));

    run (f.filter, block, 64);
    expectLiveDesign (f.filter, { 48000.0, 1000.0f, 0.707f, 1.0f, 2, 2, MSFilterType::AllPassButterworth, false });
}

TEST (MultiStateFilter, AWaitingTypeChangeTakesTheChannelsOfTheLatestPreparation)
{
    // Designed for a mono session, taken after the host has prepared stereo.
    Fixture f (MSFilterType::AllPassButterworth, 1000.0f, 2, 2, 48000.0, 1);
    f.filter.changeFilterType (MSFilterType::ButterworthHighPass);

    // The fixture sized the shared buffer for one channel, and a stereo crossfade needs room for
    // two.
    f.crossfade.setSize (2, 512);
    f.filter.prepare (juce::dsp::ProcessSpec { 48000.0, 512, 2 });
    Fixture reference (MSFilterType::ButterworthHighPass, 1000.0f, 2, 2, 48000.0, 1);

    // One block plays the change as a crossfade, whose new design hears the input
    // fading in; the next block is the new design alone.
    const auto input = noise (512, 8);
    juce::AudioBuffer<float> buffer (2, 512);

    for (int pass = 0; pass < 2; ++pass)
    {
        // Loaded again on each pass, because process() overwrote the buffer with its output.
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input.data(), 512);

        f.filter.process (juce::dsp::AudioBlock<float> (buffer));
    }

    auto expected = input;
    // Repeats the fade-in that the new design hears in the first pass. The output of this run is
    // thrown away; it only brings the reference's memories to the right state for the second.
    for (int i = 0; i < 512; ++i)
        expected[(size_t) i] *= (float) i / 512;
    run (reference.filter, expected, 512);
    expected = input;
    run (reference.filter, expected, 512);

    // Both channels must equal the mono reference. If the waiting set still had memories for one
    // channel, the second would not be filtered like the first.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (buffer.getSample (ch, i), expected[(size_t) i], 1e-5f) << "channel " << ch << ", sample " << i;
}

TEST (MultiStateFilter, ExtraChannelsPassUntouched)
{
    // Prepared for one channel and then given a block of two.
    Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 48000.0, 1);
    Fixture reference (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 48000.0, 1);

    juce::AudioBuffer<float> buffer (2, 256);
    const auto input = noise (256, 7);
    for (int ch = 0; ch < 2; ++ch)
        buffer.copyFrom (ch, 0, input.data(), 256);

    f.filter.process (juce::dsp::AudioBlock<float> (buffer));
    auto expected = input;
    run (reference.filter, expected, 256);

    for (int i = 0; i < 256; ++i)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), expected[(size_t) i]);
        // Compared exactly, unlike the filtered channel: the extra one must come out bit for bit
        // as it went in.
        EXPECT_EQ (buffer.getSample (1, i), input[(size_t) i]);
    }
}

// The sections' own coefficient objects driving one JUCE double-precision IIR filter per
// channel and section, with the samples rounded to float wherever the filter stores them
// (after every pass of up to four sections): the filter must give the same bits for every
// channel layout, section count and block size, with memories carried across blocks of
// varying width. So it runs every section in double, in JUCE's order of operations.
TEST (MultiStateFilter, MatchesJuceDoubleIirFiltersRoundedPerPass)
{
    struct Case
    {
        MSFilterType type;
        int order, stages;
        juce::uint32 channels;
    };
    const Case cases[] = {
        { MSFilterType::ButterworthLowPass, 2, 2, 2 },  // the crossover's filter
        { MSFilterType::AllPassButterworth, 1, 1, 2 },
        { MSFilterType::ButterworthHighPass, 4, 2, 3 }, // four sections, a pair and a single channel
        { MSFilterType::ButterworthLowPass, 6, 2, 2 },  // six sections: two passes
        { MSFilterType::ButterworthHighPass, 5, 2, 1 }, // first-order sections inside the cascade
        { MSFilterType::ButterworthLowPass, 3, 1, 4 },
        { MSFilterType::Peak, 2, 1, 2 },
    };
    // A long first block: from there on no memory lies within JUCE's snapping threshold
    // of 1e-8, which the sections no longer use (they snap far lower).
    const int blockSizes[] = { 64, 7, 1, 200, 3, 512 };
    // Must equal the number of sections the filter runs before it stores floats. Six sections make
    // passes of four and two; rounding at any other point would change the last bits.
    constexpr int sectionsPerPass = 4;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.type);
        SCOPED_TRACE (c.order);
        SCOPED_TRACE (c.channels);
        Fixture f (c.type, 3000.0f, c.order, c.stages, 48000.0, c.channels);
        const auto& sections = f.filter.getLiveSections().sections;

        // Indexed by channel, then by section. Every channel needs filters of its own because each
        // one holds its own memories.
        std::vector<std::vector<juce::dsp::IIR::Filter<double>>> reference (c.channels);
        for (auto& chain : reference)
            for (auto* section : sections)
                chain.emplace_back (section->state);

        int seed = 10;
        for (int b = 0; b < 12; ++b)
        {
            // The six sizes are gone through twice in the twelve blocks, so each one also follows
            // a block of another size.
            const auto n = blockSizes[b % 6];
            // Every third block leaves the last channel out; its memories must wait.
            const auto width = c.channels > 1 && b % 3 == 2 ? c.channels - 1 : c.channels;

            juce::AudioBuffer<float> buffer ((int) width, n);
            // The temporary vector from noise() lives until the end of the copy statement, so its
            // data pointer is valid for the copy.
            for (juce::uint32 ch = 0; ch < width; ++ch)
                buffer.copyFrom ((int) ch, 0, noise (n, seed++).data(), n);
            juce::AudioBuffer<float> expected (buffer);

            for (juce::uint32 ch = 0; ch < width; ++ch)
            {
                std::vector<double> samples ((size_t) n);
                double* data[] = { samples.data() };
                juce::dsp::AudioBlock<double> channelBlock (data, 1, (size_t) n);

                for (size_t first = 0; first < reference[ch].size(); first += sectionsPerPass)
                {
                    // Every pass starts again from the stored floats, so the rounding of the pass
                    // before is carried into it.
                    for (int i = 0; i < n; ++i)
                        samples[(size_t) i] = (double) expected.getSample ((int) ch, i);

                    for (auto k = first; k < std::min (first + sectionsPerPass, reference[ch].size()); ++k)
                        reference[ch][k].process (juce::dsp::ProcessContextReplacing<double> (channelBlock));

                    for (int i = 0; i < n; ++i)
                        expected.setSample ((int) ch, i, (float) samples[(size_t) i]);
                }
            }

            f.filter.process (juce::dsp::AudioBlock<float> (buffer));

            for (juce::uint32 ch = 0; ch < width; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (buffer.getSample ((int) ch, i), expected.getSample ((int) ch, i)) << "block " << b << " ch " << ch << " at " << i;
        }
    }
}

// With a type value that has no design, the samples must come back exactly equal, not merely
// close, and the plotted gain must be exactly 1.
TEST (MultiStateFilter, UnknownTypePassesThroughWithFlatResponse)
{
    Fixture f ((MSFilterType) 42, 1000.0f, 2, 2, 48000.0);
    auto signal = noise (300, 4);
    const auto input = signal;
    run (f.filter, signal, 128);
    EXPECT_EQ (signal, input);
    EXPECT_EQ (magnitudeAt (f.filter, 1000.0), 1.0);
}

TEST (MultiStateFilter, ResponseFollowsFrequencyChangesAndPreparation)
{
    Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 48000.0);
    EXPECT_TRUE (f.filter.responseChanged.load()); // preparation redesigned for 48 kHz

    // Lowers the flag first, so that the next rise can only come from the frequency change.
    f.filter.responseFunction (nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE (f.filter.responseChanged.load());

    f.filter.setFrequency (4000.0f);
    std::vector<float> block (64, 0.0f);
    // The coefficients change here, and with them the flag that tells a plot to redraw.
    run (f.filter, block, 64);
    EXPECT_TRUE (f.filter.responseChanged.load());

    // A count of 0 only refreshes the plotting copy.
    f.filter.responseFunction (nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE (f.filter.responseChanged.load());
    EXPECT_NEAR (juce::Decibels::gainToDecibels (magnitudeAt (f.filter, 4000.0)), -6.0206, 0.005);

    // A new sample rate moves the design and the plot with it.
    f.filter.prepare (juce::dsp::ProcessSpec { 96000.0, 512, 1 });
    // No block is run in between: preparation itself makes the new design live, and it keeps the
    // requested 4000 Hz.
    expectLiveDesign (f.filter, { 96000.0, 4000.0f, 0.707f, 1.0f, 2, 2, MSFilterType::ButterworthLowPass, false });
    EXPECT_NEAR (juce::Decibels::gainToDecibels (magnitudeAt (f.filter, 4000.0)), -6.0206, 0.005);
}

TEST (MultiStateFilter, PreparationClearsFilterMemory)
{
    Fixture f (MSFilterType::ButterworthHighPass, 300.0f, 2, 2, 48000.0);
    auto loud = noise (512, 5);
    run (f.filter, loud, 512);
    // The same spec as before, so the memories must be cleared even when nothing about the format
    // changes.
    f.filter.prepare (juce::dsp::ProcessSpec { 48000.0, 512, 1 });

    std::vector<float> silence (512, 0.0f);
    run (f.filter, silence, 512);
    // Exact zeros are expected. Any memory left from the noise would ring on into the silence.
    for (const auto x : silence)
        EXPECT_EQ (x, 0.0f);
}

TEST (MultiStateFilter, ResetClearsMemoriesWithoutAllocating)
{
    // Also with a type change waiting: the block after the reset crossfades from the
    // cleared live sections to the new set, and neither may ring on.
    for (const bool typeChangeWaiting : { false, true })
    {
        SCOPED_TRACE (typeChangeWaiting);
        Fixture f (MSFilterType::ButterworthHighPass, 300.0f, 2, 2, 48000.0);
        auto loud = noise (512, 5);
        run (f.filter, loud, 512);

        // The change is queued before counting starts; only the reset and the processing below are
        // held to zero allocations.
        if (typeChangeWaiting)
            f.filter.changeFilterType (MSFilterType::ButterworthLowPass);

        std::vector<float> silence (512, 0.0f);
        {
            zov_test::AllocationCounter counter;
            f.filter.reset();
            // Blocks of 256 split the silence in two: a waiting type change crossfades in the
            // first half, and the new design runs alone in the second.
            run (f.filter, silence, 256);
            EXPECT_EQ (counter.count(), 0u);
        }

        for (const auto x : silence)
            ASSERT_EQ (x, 0.0f);
    }
}

TEST (MultiStateFilter, ProcessingAllocatesNothing)
{
    Fixture f (MSFilterType::ButterworthLowPass, 1000.0f, 2, 2, 48000.0, 2);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    f.filter.changeFilterType (MSFilterType::ButterworthHighPass, 0, 0);

    // Starts after the buffers exist and the type change is queued. setFrequency() is inside the
    // counted part, so it may not allocate either.
    zov_test::AllocationCounter counter;
    for (int i = 0; i < 8; ++i)
    {
        // The first pass asks for the 1000 Hz already in use while the type change plays; the
        // other seven step up to 1700 Hz.
        f.filter.setFrequency (1000.0f + 100.0f * (float) i);
        f.filter.process (juce::dsp::AudioBlock<float> (buffer));
    }
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
