/*
 * Checks a parameter that turns whatever it is sent into exactly 0 or 1, and that can be paired so
 * that its partner switches off when it switches on. Values go in through the host call or by
 * assigning a bool. A log attached to the parameters then shows who reported a change, in which
 * order, and what value could be read at that moment.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <vector>

namespace
{
// What a host reads: the value through the base class, where JUCE keeps it public.
float valueOf (const juce::AudioProcessorParameter& p) { return p.getValue(); }
float defaultOf (const juce::AudioProcessorParameter& p) { return p.getDefaultValue(); }

/** Records every value change a parameter reports, with the value it holds then. */
struct ChangeLog
{
    struct Entry
    {
        juce::String name;
        float held;
    };

    void watch (zov::SwitchParameter& p)
    {
        // Joins the parameter on construction and leaves it on destruction, so a ChangeLog must be
        // declared after the parameters it watches and be destroyed before them. It also refers
        // back to the log, which must therefore stay where it is. The value is read from the
        // parameter, not taken from the callback, to catch a notification sent before the value
        // was stored.
        struct Forwarder : juce::AudioProcessorParameter::Listener
        {
            Forwarder (ChangeLog& l, zov::SwitchParameter& p) : log (l), parameter (p) { parameter.addListener (this); }
            ~Forwarder() override { parameter.removeListener (this); }
            void parameterValueChanged (int, float) override { log.entries.push_back ({ parameter.getName (100), valueOf (parameter) }); }
            void parameterGestureChanged (int, bool) override {}
            ChangeLog& log;
            zov::SwitchParameter& parameter;
        };

        forwarders.push_back (std::make_unique<Forwarder> (*this, p));
    }

    std::vector<Entry> entries;
    std::vector<std::unique_ptr<juce::AudioProcessorParameter::Listener>> forwarders;
};

// The limit is 0.5, which itself counts as on: 0.49999 gives 0. Values outside the range end at
// the nearer end, so 7 gives 1 and -3 gives 0.
TEST (SwitchParameter, HoldsExactlyZeroOrOneWhateverIsSent)
{
    struct Case
    {
        float sent, held;
    };

    // JUCE's bool parameter would keep 0.36 and 0.74 as they are.
    const Case cases[] { { 0.36f, 0.0f }, { 0.74f, 1.0f }, { 0.5f, 1.0f }, { 0.49999f, 0.0f },
                         { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 7.0f, 1.0f }, { -3.0f, 0.0f } };

    zov::SwitchParameter parameter ({ "switch", 1 }, "Switch", false);

    for (const auto& c : cases)
    {
        parameter.setValueNotifyingHost (c.sent);
        EXPECT_EQ (valueOf (parameter), c.held) << c.sent;
        EXPECT_EQ (parameter.get(), c.held == 1.0f) << c.sent;
        EXPECT_EQ ((bool) parameter, c.held == 1.0f) << c.sent;
    }

    const zov::SwitchParameter on ({ "on", 1 }, "On", true);
    EXPECT_EQ (valueOf (on), 1.0f);
    EXPECT_EQ (defaultOf (on), 1.0f);
}

TEST (SwitchParameter, AssigningABoolNotifiesOnlyOnAChange)
{
    zov::SwitchParameter parameter ({ "switch", 1 }, "Switch", false);
    ChangeLog log;
    log.watch (parameter);

    parameter = false;
    EXPECT_TRUE (log.entries.empty());
    parameter = true;
    parameter = true;
    ASSERT_EQ (log.entries.size(), 1u);
    EXPECT_EQ (log.entries[0].held, 1.0f);
}

TEST (SwitchParameter, SwitchingOneOfAnExclusivePairOnSwitchesTheOtherOffFirst)
{
    zov::SwitchParameter bypass ({ "bypass", 1 }, "Bypass", false), mute ({ "mute", 1 }, "Mute", false);
    zov::SwitchParameter::makeExclusive (bypass, mute);
    EXPECT_EQ (bypass.getExclusivePartner(), &mute);
    EXPECT_EQ (mute.getExclusivePartner(), &bypass);

    ChangeLog log;
    log.watch (bypass);
    log.watch (mute);

    struct Step
    {
        zov::SwitchParameter* target;
        float value;
        bool bypassOn, muteOn;
        std::vector<juce::String> heard; // in order
    };

    // Each step starts from the state the last one left. In the second, 0.74 becomes 1, so bypass
    // is cleared and heard before mute. In the fifth, 0.36 becomes 0 and bypass was off already,
    // yet it is heard: the host call reports even without a change, unlike assigning a bool.
    const Step steps[] {
        { &bypass, 1.0f, true, false, { "Bypass" } },
        { &mute, 0.74f, false, true, { "Bypass", "Mute" } }, // the cleared one is heard first
        { &mute, 0.0f, false, false, { "Mute" } },
        { &mute, 1.0f, false, true, { "Mute" } },             // nothing to clear
        { &bypass, 0.36f, false, true, { "Bypass" } },        // off clears nothing
        { &bypass, 1.0f, true, false, { "Mute", "Bypass" } },
    };

    for (const auto& step : steps)
    {
        log.entries.clear();
        step.target->setValueNotifyingHost (step.value);
        SCOPED_TRACE (step.target->getName (100) + " := " + juce::String (step.value));

        EXPECT_EQ (bypass.get(), step.bypassOn);
        EXPECT_EQ (mute.get(), step.muteOn);
        ASSERT_EQ (log.entries.size(), step.heard.size());

        for (size_t i = 0; i < step.heard.size(); ++i)
        {
            EXPECT_EQ (log.entries[i].name, step.heard[i]);
            // A listener already reads the pair's final state.
            EXPECT_EQ (log.entries[i].held, valueOf (step.heard[i] == "Bypass" ? bypass : mute));
        }
    }
}

// The order of the arguments decides which switch stays on: a is given first, so b is cleared.
TEST (SwitchParameter, PairingTwoSwitchesThatAreBothOnKeepsOnlyTheFirst)
{
    zov::SwitchParameter a ({ "a", 1 }, "A", true), b ({ "b", 1 }, "B", true), c ({ "c", 1 }, "C", false);
    zov::SwitchParameter::makeExclusive (a, b);
    EXPECT_TRUE (a.get());
    EXPECT_FALSE (b.get());

    // Unpaired switches keep their own state.
    c.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (c.get());
    EXPECT_TRUE (a.get());
}
} // namespace
