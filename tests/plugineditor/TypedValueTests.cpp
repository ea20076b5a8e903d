/*
 * Types texts into the editor's value boxes and checks what reaches the processor: a valid text
 * writes its value, while anything else leaves value, saved state and host notifications as they
 * were. The first half covers boxes bound to parameters, the second half boxes bound to properties
 * of a band's state tree. Both are driven by tables of accepted and refused texts, and both also
 * type back what a box shows. Each case goes through startAt, which sets the value, ticks the
 * clocks so that the box shows it, and clears the host's counts. The last test uses the real text
 * editor and the message loop to catch asynchronous updates.
 */
#include "PluginEditorFixture.h"

#include "../support/MessageLoop.h"

#include <cmath>
#include <deque>

namespace
{
using quillon_test::PluginEditorFixture;

/** What the host hears from the processor. */
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override {}

    // Counted separately because a single typed value must arrive as exactly one gesture, while a
    // refused text may cause neither.
    int changes = 0, gestures = 0;
};

// Searches depth first and returns the first component that has both the type and the name. A
// child with the right name but another type is not returned, though its own children are still
// searched. Returns nullptr when nothing matches.
template <typename T>
T* findNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child); found != nullptr && child->getName() == name)
            return found;

        if (auto* found = findNamed<T> (*child, name))
            return found;
    }

    return nullptr;
}

// A JUCE slider keeps its text box as a Label among its direct children, so no deeper search is
// needed. Returns nullptr for a slider without one.
juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

/** Types a text into a label the way its owner hears it: a changed text, notified at once. */
void type (juce::Label& label, const juce::String& text)
{
    // A label ignores a text equal to the one it already holds and notifies nobody. Putting
    // "2000#" in silently first makes the following "2000" a real change, even when the box was
    // already showing 2000.
    label.setText (text + "#", juce::dontSendNotification);
    label.setText (text, juce::sendNotificationSync);
}

// Texts that no box may accept, whatever its unit; each case adds its own to them. Several start
// with a usable number, so a parser that stops at the first odd character would take 12 from
// "12abc" and 1 from "1..2". "1e999" is well formed but too large for a double.
const std::vector<juce::String> junk { "", "  ", "abc", "x12", "12abc", "1..2", "nan", "-nan", "1e999", "1,5" };

struct TypedValues : PluginEditorFixture
{
    void SetUp() override
    {
        PluginEditorFixture::SetUp();
        // Registered before the editor opens, so notifications caused by the opening are counted
        // too; startAt clears them before a case begins.
        processor->addListener (&host);
        openEditor();
        tickClocks();
    }

    void TearDown() override
    {
        // The editor goes first, then the listener is taken off while the processor still exists,
        // and only then does the base class tear down the rest. By that time its own reset of the
        // editor finds nothing to do.
        editor.reset();
        processor->removeListener (&host);
        PluginEditorFixture::TearDown();
    }

    // Finds the box by its component name, for example "value box: 1_ratio". Renaming the
    // component breaks the lookup, and the exception then ends the test with the missing id
    // instead of a null dereference.
    zov::APVTSValueBox& valueBox (const juce::String& id)
    {
        auto* box = findNamed<zov::APVTSValueBox> (*editor, "value box: " + id);
        if (box == nullptr)
            throw std::runtime_error (("no value box for " + id).toStdString());
        return *box;
    }

    zov::ValueTreeValueBox& treeBox (const juce::Identifier& property)
    {
        auto* box = findNamed<zov::ValueTreeValueBox> (*editor, "VTValuebox " + property.toString());
        if (box == nullptr)
            throw std::runtime_error (("no tree box for " + property.toString()).toStdString());
        return *box;
    }

    // The RMS window is edited through a slider and not a value box, so the label has to be
    // fetched from inside it. A missing slider and a missing label end in the same exception.
    juce::Label& rmsTextBox()
    {
        auto* slider = findNamed<juce::Slider> (*editor, "VT Slider " + rmsWindowIdt.toString());
        auto* label = slider != nullptr ? textBoxOf (*slider) : nullptr;
        if (label == nullptr)
            throw std::runtime_error ("no RMS window text box");
        return *label;
    }

    void startAt (const juce::String& id, float plain)
    {
        set (id, plain);
        tickClocks();
        // Clears the counts last, so that setting the start value is not taken for an effect of
        // the typing. The processor holds the address of this object, so assigning to it keeps the
        // registration.
        host = {};
    }

    HostRecorder host;
};

struct ParameterCase
{
    const char* id;
    // Must differ from the accepted values of its case: a text that yields the value already set
    // gives no gesture, and the check for exactly one would fail.
    float start;
    std::vector<std::pair<const char*, float>> accepted;
    // Refused in addition to the common junk, mostly infinities the parameter has no meaning for
    // and units that belong to other parameters.
    std::vector<juce::String> refused;
};

// Units are optional and their case does not matter; a k multiplies by 1000, so "1.5K" is 1500.
// Infinity depends on the parameter: "-inf" gives -70 for the threshold and the gains, "INF" gives
// 12.1 for the ratio, and elsewhere both are refused. A ratio may end in ":1" but not in ":2".
const std::vector<ParameterCase>& parameterCases()
{
    static const std::vector<ParameterCase> cases {
        { "highMidCutoff", 1000.0f, { { "2000", 2000.0f }, { "2000 Hz", 2000.0f }, { "2 kHz", 2000.0f }, { "2k", 2000.0f }, { "1.5K", 1500.0f }, { " 3000HZ ", 3000.0f } },
          { "inf", "-inf", "2000 dB", "2 kHz Hz" } },
        { "1_threshold", -24.0f, { { "-6", -6.0f }, { "-6 dB", -6.0f }, { "+3.0 dB", 3.0f }, { " -12.5db ", -12.5f }, { "-INF dB", -70.0f } },
          { "inf", "+inf dB", "-6 ms" } },
        { "1_gain", -6.0f, { { "+3.0 dB", 3.0f }, { "0", 0.0f }, { "-inf", -70.0f } }, { "inf" } },
        { "1_ratio", 4.0f, { { "6:1", 6.0f }, { "2.5", 2.5f }, { "INF", 12.1f } }, { "-inf", "4:2" } },
        { "1_punch", 1.0f, { { "2.5", 2.5f }, { "+10", 10.0f } }, { "inf", "-inf" } },
        { "1_attack", 10.0f, { { "30", 30.0f }, { "30 ms", 30.0f }, { "0.5MS", 0.5f } }, { "inf", "30 s" } },
        { "1_hold", 10.0f, { { "100 ms", 100.0f } }, { "inf" } },
        { "1_release", 200.0f, { { "50 ms", 50.0f } }, { "-inf" } },
        { "inputGain", 0.0f, { { "-6", -6.0f }, { "+6.0", 6.0f }, { "-3 dB", -3.0f }, { "-inf", -70.0f } }, { "inf" } },
        { "outputGain", -12.0f, { { "+0.0", 0.0f }, { "-INF", -70.0f } }, { "+inf" } },
        { "lookahead", 0.0f, { { "12.3 ms", 12.3f }, { "5", 5.0f } }, { "inf", "5 Hz" } },
    };

    return cases;
}

TEST_F (TypedValues, ValueBoxesWriteValidTextsAndIgnoreEverythingElse)
{
    for (const auto& c : parameterCases())
    {
        auto& box = valueBox (c.id);
        auto& p = parameter (c.id);

        for (const auto& [text, expected] : c.accepted)
        {
            SCOPED_TRACE (juce::String (c.id) + " \"" + text + "\"");
            startAt (c.id, c.start);
            type (box, text);
            tickClocks();

            EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), expected, 1.0e-4f);
            EXPECT_EQ (host.gestures, 1);
            // The box drops the text as typed and shows the parameter's own form of the value, so
            // after "2 kHz" it reads the same as after "2000".
            EXPECT_EQ (box.getText(), p.getCurrentValueAsText());
        }

        auto refused = junk;
        refused.insert (refused.end(), c.refused.begin(), c.refused.end());
        // Set once for the whole list, since no refused text may move the value. The host's counts
        // add up over the loop, so after one failure the later texts fail as well.
        startAt (c.id, c.start);

        for (const auto& text : refused)
        {
            SCOPED_TRACE (juce::String (c.id) + " \"" + text + "\"");
            const auto value = p.getValue();
            // The whole saved state is compared, so a refused text that altered some other setting
            // would show up too.
            const auto state = savedState();

            type (box, text);
            // The old text has to be back within the synchronous notification, before a clock tick
            // could refresh the box.
            EXPECT_EQ (box.getText(), p.getCurrentValueAsText()) << "at once";
            tickClocks();

            EXPECT_EQ (p.getValue(), value);
            EXPECT_EQ (savedState(), state);
            EXPECT_EQ (host.changes, 0);
            EXPECT_EQ (host.gestures, 0);
            EXPECT_EQ (box.getText(), p.getCurrentValueAsText());
        }
    }
}

// A shown text is usually rounded, so parsing it again can give a slightly different number than
// the one stored. The box has to notice that nothing was edited: the value must stay exactly
// equal, and the host must not see a gesture.
TEST_F (TypedValues, EveryTextAValueBoxShowsTypedBackLeavesTheValue)
{
    for (const auto& c : parameterCases())
    {
        auto& box = valueBox (c.id);
        auto& p = parameter (c.id);
        const auto cutoff = juce::String (c.id) == "highMidCutoff";

        for (int i = 0; i <= 20; ++i)
        {
            // A cutoff must stay strictly between its neighbours (350 and 7000 Hz) after snapping.
            const auto proportion = (float) i / 20.0f;
            // For the cutoff, i = 10 gives 351 + 0.5 x 6548 = 3625 Hz. The other parameters are
            // stepped through their whole range, both ends included.
            const auto plain = cutoff ? 351.0f + proportion * (6899.0f - 351.0f) : p.convertFrom0to1 (proportion);
            startAt (c.id, plain);

            const auto value = p.getValue();
            const auto shown = box.getText();
            SCOPED_TRACE (juce::String (c.id) + " shows " + shown);
            ASSERT_EQ (shown, p.getCurrentValueAsText());

            type (box, shown);
            tickClocks();
            EXPECT_EQ (p.getValue(), value);
            EXPECT_EQ (host.gestures, 0);
        }
    }
}

//==============================================================================
struct TreeCase
{
    juce::Identifier property;
    double start;
    std::vector<std::pair<const char*, double>> accepted;
    std::vector<juce::String> refused;
    // Values for the typed-back test, among them both ends of the range and numbers around 1000,
    // where a display might switch its format.
    std::vector<double> spread;
};

// Tree values are stored as whole numbers held in doubles, so "123.4" becomes 123. The units
// follow the same rules as for parameters, with milliseconds for the RMS window and hertz for the
// two filters.
const std::vector<TreeCase>& treeCases()
{
    static const std::vector<TreeCase> cases {
        { sourceHighpassCutoffIdt, 100.0,
          { { "2000", 2000.0 }, { "2000 Hz", 2000.0 }, { "2 kHz", 2000.0 }, { "2k", 2000.0 }, { "1.5K", 1500.0 }, { " 300 hz ", 300.0 }, { "123.4", 123.0 } },
          { "inf", "-inf", "20 dB" },
          { 20.0, 21.0, 100.0, 999.0, 1000.0, 12345.0, 19999.0, 20000.0 } },
        { sourceLowpassCutoffIdt, 20000.0, { { "5k", 5000.0 }, { "+800", 800.0 } }, { "inf" }, { 20.0, 640.0, 20000.0 } },
        { rmsWindowIdt, 20.0, { { "30", 30.0 }, { "30 ms", 30.0 }, { " 45MS ", 45.0 } }, { "inf", "-inf", "30 Hz" },
          { 0.0, 1.0, 20.0, 333.0, 999.0, 1000.0 } },
    };

    return cases;
}

struct TypedTreeValues : TypedValues
{
    juce::Label& boxFor (const juce::Identifier& property)
    {
        return property == rmsWindowIdt ? rmsTextBox() : static_cast<juce::Label&> (treeBox (property));
    }

    // Hides the version that takes a parameter id, so within this fixture startAt writes to band
    // 0's tree instead.
    void startAt (const juce::Identifier& property, double value)
    {
        bandTree (0).setProperty (property, value, nullptr);
        tickClocks();
        host = {};
    }

    double valueOf (const juce::Identifier& property) { return (double) bandTree (0)[property]; }
};

TEST_F (TypedTreeValues, TreeBoxesWriteValidTextsAndIgnoreEverythingElse)
{
    for (const auto& c : treeCases())
    {
        auto& box = boxFor (c.property);

        for (const auto& [text, expected] : c.accepted)
        {
            SCOPED_TRACE (c.property.toString() + " \"" + text + "\"");
            startAt (c.property, c.start);
            type (box, text);
            tickClocks();
            EXPECT_DOUBLE_EQ (valueOf (c.property), expected);
        }

        auto refused = junk;
        refused.insert (refused.end(), c.refused.begin(), c.refused.end());
        startAt (c.property, c.start);
        // A tree property has no text form of its own to compare with, so the text shown before
        // any junk was typed serves as the reference.
        const auto shownBefore = box.getText();

        for (const auto& text : refused)
        {
            SCOPED_TRACE (c.property.toString() + " \"" + text + "\"");
            const auto value = bandTree (0)[c.property];
            const auto state = savedState();

            type (box, text);
            tickClocks();

            // Compares the type as well as the value: a plain comparison could accept the number
            // stored back as a string, which would still be a write to the tree.
            EXPECT_TRUE (bandTree (0)[c.property].equalsWithSameType (value));
            EXPECT_EQ (savedState(), state);
            EXPECT_EQ (box.getText(), shownBefore);
            // Neither count can be negative, so a sum of 0 means that both are 0.
            EXPECT_EQ (host.changes + host.gestures, 0);
        }
    }
}

TEST_F (TypedTreeValues, EveryTextATreeBoxShowsTypedBackLeavesTheValue)
{
    for (const auto& c : treeCases())
    {
        auto& box = boxFor (c.property);

        for (auto value : c.spread)
        {
            startAt (c.property, value);
            const auto shown = box.getText();
            SCOPED_TRACE (c.property.toString() + " shows " + shown);

            type (box, shown);
            tickClocks();
            EXPECT_DOUBLE_EQ (valueOf (c.property), value);
        }
    }
}

//==============================================================================
/** Counts every change of the editor's sliders, including the asynchronous
    updates a slider's value object posts to itself. */
struct SliderWatch : juce::Value::Listener
{
    explicit SliderWatch (juce::Component& root) { watch (root); }

    // The slider's value source can outlive this object, so each listener is taken off before the
    // deque goes.
    ~SliderWatch() override
    {
        for (auto& v : values)
            v.removeListener (this);
    }

    void watch (juce::Component& c)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        {
            // The copy refers to the same underlying value as the slider's own, so it hears the
            // slider's changes. Listeners belong to the Value object they were added to, which
            // must therefore stay where it is; a deque does not move its elements when it grows at
            // the end.
            values.emplace_back (slider->getValueObject());
            values.back().addListener (this);
        }

        for (auto* child : c.getChildren())
            watch (*child);
    }

    void valueChanged (juce::Value&) override { ++changes; }

    std::deque<juce::Value> values;
    int changes = 0;
};

// Goes through the label's inline text editor and the return key, unlike type, which sets the text
// directly. The ASSERT leaves only this helper, so the calling test carries on after a failure
// here.
void typeAsAUser (juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, true);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    // The text editor posts its return key to itself.
    EXPECT_TRUE (zov_test::pumpMessagesUntil ([&] { return label.getCurrentTextEditor() == nullptr; }, 2000));
}

TEST_F (TypedValues, JunkTypedIntoAnOpenEditorChangesNothingAndLeavesTheMessageThreadQuiet)
{
    startAt ("highMidCutoff", 2000.0f);
    startAt ("1_threshold", -24.0f);
    // Lets updates posted by the two start values arrive now, before the counts are cleared and
    // the sliders are watched.
    zov_test::pumpMessages (200);

    std::vector<float> values;
    for (auto* p : processor->getParameters())
        values.push_back (p->getValue());

    const auto state = savedState();
    host = {};
    // Created after everything has settled, and destroyed at the end of the test while the editor
    // is still open.
    SliderWatch watch (*editor);

    typeAsAUser (valueBox ("highMidCutoff"), "abc");
    typeAsAUser (valueBox ("1_threshold"), "nan");
    tickClocks();
    // Posted updates are delivered only while the message loop runs, so without this second the
    // check for zero slider changes would pass too early.
    zov_test::pumpMessages (1000);

    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ (processor->getParameters()[(int) i]->getValue(), values[i]) << processor->getParameters()[(int) i]->getName (99);

    EXPECT_EQ (savedState(), state);
    EXPECT_EQ (host.changes + host.gestures, 0);
    EXPECT_EQ (watch.changes, 0);
    // The cutoff box shows its number without a unit and the threshold box with one; both are back
    // at their start values.
    EXPECT_EQ (valueBox ("highMidCutoff").getText(), "2000");
    EXPECT_EQ (valueBox ("1_threshold").getText(), "-24.0 dB");
}
} // namespace
