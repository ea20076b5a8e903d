/*
 * Checks how a text box and a slider stay in step with a property of a ValueTree. The box passes
 * changes in both directions at the tick of a shared clock, which the tests run by hand, while the
 * slider writes to the tree as soon as its value changes. Typed text is snapped and clamped to the
 * range, if there is one, and that range survives a change of property. The later tests bind,
 * rebind and re-range the controls with a listener counting changes, since binding or following
 * must leave the stored value as it was.
 */
#include "TestProcessor.h"
#include "../support/MessageLoop.h"
#include <gtest/gtest.h>

using zov_test::tickTreeAttachments;

namespace
{
const juce::Identifier band ("BAND"), window ("RMS_WINDOW"), cutoff ("SOURCE_CUTOFF");

struct CountingListener : juce::ValueTree::Listener
{
    // JUCE reports a property change just when the new value differs from the old one, and also
    // passes on changes made in child trees. The count is therefore of real changes, not of calls
    // to setProperty.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (ValueTreeValueBox, WritesTypedValuesSnappedAndClampedAndFollowsTheProperty)
{
    juce::ValueTree tree (band);
    tree.setProperty (window, 10.0, nullptr);
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (1.0, 100.0, 1.0));
    EXPECT_EQ (box.getText(), "10.0000") << "shown at once";
    EXPECT_EQ (box.getName(), "VTValuebox RMS_WINDOW");

    struct Case { const char* typed; double written; };
    // The cases run in order on one tree, so each starts from the value the previous one left:
    // "abc" is no number and keeps the 42 from before it. Snapping counts steps from the range
    // start and rounds halves up, so 55.5 becomes 1 + 55 = 56, while 250 and -3 are clamped to the
    // ends.
    const Case cases[] = { { "42.4", 42.0 }, { "abc", 42.0 }, { "250", 100.0 }, { "-3", 1.0 }, { "nan", 1.0 }, { "55.5", 56.0 } };

    for (const auto& c : cases)
    {
        box.setText (c.typed, juce::sendNotificationSync);
        tickTreeAttachments();
        EXPECT_DOUBLE_EQ ((double) tree[window], c.written) << c.typed;
        EXPECT_EQ (box.getText(), juce::String (c.written, 4)) << c.typed;
    }

    tree.setProperty (window, 7.0, nullptr);
    EXPECT_EQ (box.getText(), juce::String (56.0, 4)) << "follows at the tick, not before";
    tickTreeAttachments();
    EXPECT_EQ (box.getText(), "7.0000");
}

TEST (ValueTreeValueBox, ShortRangesAreKept)
{
    juce::ValueTree tree (band);
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (0.0, 1.0, 0.25));
    ASSERT_NE (box.attachment->attachment.range, nullptr);

    // With a step of 0.25, 0.6 is 2.4 steps from the start and snaps to 2 steps, which is 0.5. The
    // 3 typed later is clamped to the upper end.
    box.setText ("0.6", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[window], 0.5);

    box.setText ("3", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[window], 1.0);
}

TEST (ValueTreeValueBox, ReactsOnlyToItsOwnTree)
{
    juce::ValueTree tree (band);
    juce::ValueTree child ("CHILD");
    tree.appendChild (child, nullptr);
    tree.setProperty (window, 5.0, nullptr);
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (0.0, 100.0, 1.0));

    // A tree's listeners also hear about its children, so the box is told of this change. It has
    // to compare the tree and not just the property name, or it would show 80.
    child.setProperty (window, 80.0, nullptr);
    tickTreeAttachments();
    EXPECT_EQ (box.getText(), "5.0000");
    EXPECT_FALSE (box.attachment->attachment.parameterToControlPending.load());
}

TEST (ValueTreeValueBox, TypingAtARangeEndShowsTheSnappedValueAtOnce)
{
    juce::ValueTree tree (band);
    // The stored value starts at the top of the range, so the text typed next has to move the box
    // away from an end.
    tree.setProperty (window, 100.0, nullptr);
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (1.0, 100.0, 1.0));

    box.setText ("33.3", juce::sendNotificationSync);
    EXPECT_EQ (box.getText(), "33.0000") << "before the tick";
    // The box already shows the snapped text while the tree still holds the old value; the write
    // waits for the tick.
    EXPECT_DOUBLE_EQ ((double) tree[window], 100.0);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[window], 33.0);

    box.setText ("33.2", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_EQ (box.getText(), "33.2") << "equal after snapping: nothing written, the typed text stays";
}

TEST (ValueTreeValueBox, RebindingKeepsRangeAndTextConversions)
{
    juce::ValueTree tree (band);
    tree.setProperty (window, 3.0, nullptr);
    tree.setProperty (cutoff, 900.0, nullptr);
    // The stored 3 does not fit the step of 10 and would snap to 0. That it is still 3 at the end
    // shows that neither binding nor rebinding wrote it back.
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (0.0, 1000.0, 10.0));

    // No range is passed here, so the one given to the constructor has to carry over to the new
    // property; the interval of 10 checked below proves it.
    box.setNewProperty (tree, cutoff);
    EXPECT_EQ (box.getName(), "VTValuebox SOURCE_CUTOFF");
    EXPECT_EQ (box.getText(), "900.0000");
    ASSERT_NE (box.attachment->attachment.range, nullptr);
    EXPECT_DOUBLE_EQ (box.attachment->attachment.range->interval, 10.0);

    // Typed above the carried-over range, so it is clamped to 1000 and lands in the new property
    // alone.
    box.setText ("1234", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[cutoff], 1000.0);
    EXPECT_DOUBLE_EQ ((double) tree[window], 3.0);
}

TEST (ValueTreeValueBox, BoxWithoutRangeWritesAsTyped)
{
    juce::ValueTree tree (band);
    zov::ValueTreeValueBox box (tree, window, std::nullopt);
    // Rebinding must not invent a range either: without one, 1234.5 is written unchanged.
    box.setNewProperty (tree, cutoff);
    EXPECT_EQ (box.attachment->attachment.range, nullptr);

    box.setText ("1234.5", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[cutoff], 1234.5);
}

TEST (ValueTreeSlider, WritesAtOnceAndFollowsItsProperty)
{
    juce::ValueTree tree (band);
    // The child has the same type as its parent as well as the same property name, so comparing
    // types would not be enough to tell them apart.
    juce::ValueTree child (band);
    tree.appendChild (child, nullptr);
    CountingListener counter;
    tree.addListener (&counter);

    zov::ValueTreeSlider<juce::Slider> slider (tree, window);
    slider.setRange (0.0, 100.0, 0.0);
    EXPECT_EQ (slider.getName(), "VT Slider RMS_WINDOW");

    // A new JUCE slider already stands at 0, so this call changes nothing and the property must
    // not even be created.
    slider.setValue (0.0, juce::sendNotificationSync);
    EXPECT_FALSE (tree.hasProperty (window)) << "no change, no write";

    slider.setValue (30.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) tree[window], 30.0);
    const auto writes = counter.changes;

    slider.setValue (30.0, juce::sendNotificationSync);
    EXPECT_EQ (counter.changes, writes);

    tree.setProperty (window, 60.0, nullptr);
    // Set after the parent's property, so a slider that followed the child would end at 90 and not
    // 60.
    child.setProperty (window, 90.0, nullptr);
    // Runs the message loop so that any update sent asynchronously has arrived before the checks.
    zov_test::pumpMessages (20);
    EXPECT_DOUBLE_EQ (slider.getValue(), 60.0) << "a namesake in a sub-tree of the same type is ignored";
    EXPECT_DOUBLE_EQ ((double) tree[window], 60.0);

    // The counter is destroyed before the tree, so it has to be taken off the listener list first.
    tree.removeListener (&counter);
}

TEST (ValueTreeSlider, RebindsToAnotherTree)
{
    juce::ValueTree first (band), second (band);
    first.setProperty (window, 10.0, nullptr);
    second.setProperty (window, 70.0, nullptr);
    zov::ValueTreeSlider<juce::Slider> slider (first, window);
    slider.setRange (0.0, 100.0, 0.0);
    zov_test::pumpMessages (20);

    slider.setNewProperty (second, window);
    zov_test::pumpMessages (20);
    EXPECT_DOUBLE_EQ (slider.getValue(), 70.0);

    // After rebinding, a move of the slider must reach the second tree and leave the first at 10.
    slider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) second[window], 20.0);
    EXPECT_DOUBLE_EQ ((double) first[window], 10.0);
}

//==============================================================================
// Binding a control to a property must never write that property: a stored value
// that the control's default range cannot hold used to be clamped and written back.
namespace
{
const juce::NormalisableRange<double> cutoffRange { 20.0, 20000.0 };

struct BindingCase
{
    const char* name;
    juce::Identifier property;
    double stored;
    juce::NormalisableRange<double> range;
};

// A JUCE slider starts with the range 0 to 10, so the stored 1000 would turn into 10 if the
// binding let the clamped value through. The last case sits exactly on the upper limit of its
// range.
const BindingCase bindingCases[] = {
    { "source cutoff", cutoff, 1000.0, cutoffRange },
    { "rms window", window, 30.0, juce::NormalisableRange<double> (0.0, 1000.0, 1.0) },
    { "upper end", cutoff, 20000.0, cutoffRange },
};

/** A band-like tree holding one stored value, counting every write it is sent. */
struct ListenedTree
{
    // The value is stored before the listener is added, so the count starts at zero and any later
    // increase comes from the control under test.
    explicit ListenedTree (const BindingCase& c) { tree.setProperty (c.property, c.stored, nullptr); tree.addListener (&counter); }
    ~ListenedTree() { tree.removeListener (&counter); }

    juce::ValueTree tree { band };
    CountingListener counter;
};
} // namespace

TEST (ValueTreeSlider, BindingWithItsRangeTakesTheValueAndWritesNothing)
{
    for (const auto& c : bindingCases)
    {
        ListenedTree t (c);
        zov::ValueTreeSlider<juce::Slider> slider (t.tree, c.property, c.range);
        zov_test::pumpMessages (20);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.stored) << c.name;
        EXPECT_DOUBLE_EQ ((double) t.tree[c.property], c.stored) << c.name;
        EXPECT_EQ (t.counter.changes, 0) << c.name;
    }
}

TEST (ValueTreeSlider, SettingTheRangeAfterBindingWritesNothing)
{
    for (const auto& c : bindingCases)
    {
        ListenedTree t (c);
        // Bound without a range, the slider cannot hold the stored value yet. Once the range is
        // set it has to take the value from the tree again, not keep its own clamped one.
        zov::ValueTreeSlider<juce::Slider> slider (t.tree, c.property);
        slider.setNormalisableRange (c.range);
        zov_test::pumpMessages (20);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.stored) << c.name << ": shown again within the new range";
        EXPECT_DOUBLE_EQ ((double) t.tree[c.property], c.stored) << c.name;
        EXPECT_EQ (t.counter.changes, 0) << c.name;
    }
}

TEST (ValueTreeSlider, RebindingWritesNeitherTree)
{
    for (const auto& c : bindingCases)
    {
        ListenedTree first (c), second (c);
        // Puts the second tree a quarter of the way up the range, for example 20 + 0.25 * 19980 =
        // 5015 for the cutoff, so that the two trees hold different values and a write to the
        // wrong one would show.
        second.tree.setProperty (c.property, c.range.start + 0.25 * (c.range.end - c.range.start), nullptr);
        const auto secondValue = (double) second.tree[c.property];
        // The listener was already attached when the value above was set, so that change is taken
        // out of the count.
        second.counter.changes = 0;

        zov::ValueTreeSlider<zov::FilmStrip::Slider> knob (first.tree, c.property, c.range);
        knob.setNewProperty (second.tree, c.property);
        zov_test::pumpMessages (20);
        // Going back to the first tree also checks that the knob did not carry the second tree's
        // value over.
        knob.setNewProperty (first.tree, c.property);
        zov_test::pumpMessages (20);

        EXPECT_DOUBLE_EQ (knob.getValue(), c.stored) << c.name;
        EXPECT_DOUBLE_EQ ((double) first.tree[c.property], c.stored) << c.name;
        EXPECT_DOUBLE_EQ ((double) second.tree[c.property], secondValue) << c.name;
        EXPECT_EQ (first.counter.changes + second.counter.changes, 0) << c.name;
    }
}

TEST (ValueTreeSlider, FilmStripShowsTheBoundAndFollowedValue)
{
    juce::ValueTree tree (band);
    tree.setProperty (cutoff, 20000.0, nullptr);
    zov::ValueTreeSlider<zov::FilmStrip::Slider> knob (tree, cutoff, cutoffRange);
    EXPECT_EQ (knob.stripPainter.currentFrame.load(), 1) << "the default strip has two frames: the top end shows the last";

    // No messages are pumped after this, so the frame has to change within the call itself.
    tree.setProperty (cutoff, 20.0, nullptr);
    EXPECT_EQ (knob.stripPainter.currentFrame.load(), 0) << "a tree change shows at once";
}

TEST (ValueTreeSlider, FollowingTheTreeWritesNothingBack)
{
    juce::ValueTree tree (band);
    zov::ValueTreeSlider<juce::Slider> slider (tree, window, juce::NormalisableRange<double> (0.0, 1000.0, 1.0));
    CountingListener counter;
    tree.addListener (&counter);

    // The slider can show no more than 1000 for this value. Sending that limit back would
    // overwrite the 2500 and raise the count to 2.
    tree.setProperty (window, 2500.0, nullptr);   // beyond the slider's range, as a damaged state might hold
    zov_test::pumpMessages (20);
    EXPECT_EQ (counter.changes, 1) << "only the outside write";
    EXPECT_DOUBLE_EQ ((double) tree[window], 2500.0);
    tree.removeListener (&counter);
}

TEST (ValueTreeValueBox, BindingWithARangeWritesNothing)
{
    for (const auto& c : bindingCases)
    {
        ListenedTree first (c), second (c);
        second.counter.changes = 0;
        // Starts unbound, so here the range arrives with the first binding and not through the
        // constructor.
        zov::ValueTreeValueBox box;
        box.setNewProperty (first.tree, c.property, c.range);
        tickTreeAttachments();
        EXPECT_EQ (box.getText(), juce::String (c.stored, 4)) << c.name;

        // This rebinding and the one after it pass no range; the first one has to last through
        // both.
        box.setNewProperty (second.tree, c.property);
        tickTreeAttachments();
        box.setNewProperty (first.tree, c.property);
        tickTreeAttachments();

        ASSERT_NE (box.attachment->attachment.range, nullptr) << c.name;
        EXPECT_DOUBLE_EQ (box.attachment->attachment.range->end, c.range.end) << c.name;
        EXPECT_EQ (first.counter.changes + second.counter.changes, 0) << c.name;
        EXPECT_DOUBLE_EQ ((double) first.tree[c.property], c.stored) << c.name;
    }
}
