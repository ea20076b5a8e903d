#include "TestProcessor.h"
#include "../support/MessageLoop.h"
#include <gtest/gtest.h>

using zov_test::tickTreeAttachments;

namespace
{
const juce::Identifier band ("BAND"), window ("RMS_WINDOW"), cutoff ("SOURCE_CUTOFF");

struct CountingListener : juce::ValueTree::Listener
{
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
    const Case cases[] = { { "42.4", 42.0 }, { "250", 100.0 }, { "-3", 1.0 }, { "abc", 1.0 }, { "55.5", 56.0 } };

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

    child.setProperty (window, 80.0, nullptr);
    tickTreeAttachments();
    EXPECT_EQ (box.getText(), "5.0000");
    EXPECT_FALSE (box.attachment->attachment.parameterToControlPending.load());
}

TEST (ValueTreeValueBox, TypingAtARangeEndShowsTheSnappedValueAtOnce)
{
    juce::ValueTree tree (band);
    tree.setProperty (window, 100.0, nullptr);
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (1.0, 100.0, 1.0));

    box.setText ("33.3", juce::sendNotificationSync);
    EXPECT_EQ (box.getText(), "33.0000") << "before the tick";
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
    zov::ValueTreeValueBox box (tree, window, juce::NormalisableRange<double> (0.0, 1000.0, 10.0));

    box.setNewProperty (tree, cutoff);
    EXPECT_EQ (box.getName(), "VTValuebox SOURCE_CUTOFF");
    EXPECT_EQ (box.getText(), "900.0000");
    ASSERT_NE (box.attachment->attachment.range, nullptr);
    EXPECT_DOUBLE_EQ (box.attachment->attachment.range->interval, 10.0);

    box.setText ("1234", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[cutoff], 1000.0);
    EXPECT_DOUBLE_EQ ((double) tree[window], 3.0);
}

TEST (ValueTreeValueBox, BoxWithoutRangeWritesAsTyped)
{
    juce::ValueTree tree (band);
    zov::ValueTreeValueBox box (tree, window, std::nullopt);
    box.setNewProperty (tree, cutoff);
    EXPECT_EQ (box.attachment->attachment.range, nullptr);

    box.setText ("1234.5", juce::sendNotificationSync);
    tickTreeAttachments();
    EXPECT_DOUBLE_EQ ((double) tree[cutoff], 1234.5);
}

TEST (ValueTreeSlider, WritesAtOnceAndFollowsItsProperty)
{
    juce::ValueTree tree (band);
    juce::ValueTree child (band);
    tree.appendChild (child, nullptr);
    CountingListener counter;
    tree.addListener (&counter);

    zov::ValueTreeSlider<juce::Slider> slider (tree, window);
    slider.setRange (0.0, 100.0, 0.0);
    EXPECT_EQ (slider.getName(), "VT Slider RMS_WINDOW");

    slider.setValue (0.0, juce::sendNotificationSync);
    EXPECT_FALSE (tree.hasProperty (window)) << "no change, no write";

    slider.setValue (30.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) tree[window], 30.0);
    const auto writes = counter.changes;

    slider.setValue (30.0, juce::sendNotificationSync);
    EXPECT_EQ (counter.changes, writes);

    tree.setProperty (window, 60.0, nullptr);
    child.setProperty (window, 90.0, nullptr);
    zov_test::pumpMessages (20);
    EXPECT_DOUBLE_EQ (slider.getValue(), 60.0) << "a namesake in a sub-tree of the same type is ignored";
    EXPECT_DOUBLE_EQ ((double) tree[window], 60.0);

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

    slider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) second[window], 20.0);
    EXPECT_DOUBLE_EQ ((double) first[window], 10.0);
}
