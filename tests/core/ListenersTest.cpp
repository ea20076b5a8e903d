/*
 * Checks listener helpers that join a JUCE source, pass its changes on to functions or overrides,
 * and leave again when cleared or destroyed. The value tree and parameter callbacks also deliver
 * the current value at the start. Parameter callbacks have two paths: immediate functions run
 * inside the change itself, deferred ones wait for the next tick() of a shared manager. The
 * remaining tests cover change broadcasters, labels and a vector helper. Most tests record calls
 * in a vector declared before the listener, so that it outlives the functions writing to it.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include "../support/StubProcessor.h"

#include <thread>

namespace
{
const juce::Identifier bandType ("BAND"), otherType ("OTHER"), modeId ("mode"), widthId ("width");

// ---- value trees

struct CountingTreeListener : zov::ValueTreeListener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    juce::ValueTree firstTree() const { return *trees.getFirst(); }
    int changes = 0;
};

TEST (ValueTreeListener, ClearingLeavesEveryRememberedTree)
{
    juce::ValueTree a (bandType), b (otherType);
    CountingTreeListener listener;
    listener.addAsListenerToTree (a);
    listener.addAsListenerToTree (b);

    a.setProperty (modeId, 1, nullptr);
    b.setProperty (modeId, 1, nullptr);
    EXPECT_EQ (listener.changes, 2);

    listener.clearValueTreesAsListener();
    a.setProperty (modeId, 2, nullptr);
    b.setProperty (modeId, 2, nullptr);
    EXPECT_EQ (listener.changes, 2);
}

TEST (ValueTreeListener, KeepsListenedTreeAlive)
{
    CountingTreeListener listener;
    {
        juce::ValueTree temporary (bandType);
        listener.addAsListenerToTree (temporary);
    }
    // The remembered copy shares the data, so the tree and the listening survive.
    listener.firstTree().setProperty (modeId, 1, nullptr);
    EXPECT_EQ (listener.changes, 1);
}

// Builds a tree with mode 3 and two children, one of its own type and one of another. A
// juce::ValueTree is a handle to shared data, so setting a property through a child member here
// also notifies listeners of the parent.
struct ValueTreeCallbackFixture : ::testing::Test
{
    ValueTreeCallbackFixture()
    {
        tree.setProperty (modeId, 3, nullptr);
        tree.appendChild (sameTypeChild, nullptr);
        tree.appendChild (otherTypeChild, nullptr);
    }

    juce::ValueTree tree { bandType };
    juce::ValueTree sameTypeChild { bandType };
    juce::ValueTree otherTypeChild { otherType };
    std::vector<int> calls;
};

// The cases run in order on one tree, each starting from the state the last one left. A change in
// a child of the same type delivers the child's value: 5 arrives while the watched tree still
// holds 4. The final 2.9 arrives as 2, because the conversion to int cuts off the fraction.
TEST_F (ValueTreeCallbackFixture, DeliversCurrentValueThenChangesOfItsPropertyOnly)
{
    zov::ValueTreeCallback<int> callback (tree, modeId, [this] (int v) { calls.push_back (v); });
    EXPECT_EQ (calls, std::vector<int> { 3 });

    const struct { juce::ValueTree* target; juce::Identifier property; juce::var value; bool calls; } cases[] = {
        { &tree, modeId, 3, false },             // same value: no notification
        { &tree, modeId, 4, true },
        { &tree, widthId, 9, false },            // other property
        { &otherTypeChild, modeId, 7, false },   // same name in another tree type
        { &sameTypeChild, modeId, 5, true },     // same tree type below the watched tree
        { &tree, modeId, 2.9, true },            // converted to int
    };

    for (const auto& c : cases)
    {
        const auto before = calls.size();
        c.target->setProperty (c.property, c.value, nullptr);
        EXPECT_EQ (calls.size() - before, c.calls ? 1u : 0u) << c.property.toString() << " " << c.value.toString();
    }

    EXPECT_EQ (calls, (std::vector<int> { 3, 4, 5, 2 }));
}

// Each add() delivers the current value at once: 3 for mode, and 100 + 0 for width, which isn't
// set yet and converts to 0. Setting width to 8 gives 108, and the two changes after the block add
// nothing.
TEST_F (ValueTreeCallbackFixture, OwningListStopsCallingOnceDestroyed)
{
    {
        zov::ValueTreeCallbacks callbacks;
        callbacks.add<int> (tree, modeId, [this] (int v) { calls.push_back (v); });
        callbacks.add<int> (tree, widthId, [this] (int v) { calls.push_back (100 + v); });
        tree.setProperty (widthId, 8, nullptr);
    }
    tree.setProperty (modeId, 1, nullptr);
    tree.setProperty (widthId, 2, nullptr);
    EXPECT_EQ (calls, (std::vector<int> { 3, 100, 108 }));
}

// ---- parameter callbacks

struct TestProcessor : zov_test::StubProcessor
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        return { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain", juce::NormalisableRange<float> (-10.0f, 10.0f), 2.5f) };
    }

    // Hosts set parameters on a scale of 0 to 1, so the gain is converted first: in the range -10
    // to 10, 2.5 becomes (2.5 + 10) / 20 = 0.625.
    void setGain (float dB)
    {
        auto* p = parameters.getParameter ("gain");
        p->setValueNotifyingHost (p->convertTo0to1 (dB));
    }

    juce::AudioProcessorValueTreeState parameters { *this, nullptr, "PARAMS", layout() };
};

struct APVTSCallbackFixture : ::testing::Test
{
    std::function<void (float)> record (std::vector<float>& into)
    {
        return [&into] (float v) { into.push_back (v); };
    }

    TestProcessor processor;
    std::vector<float> deferred, immediate;
};

// The immediate function gets its first value inside the constructor, the deferred one at the
// first tick. After the change to -4 the manager ticks twice but deferred grows by one entry, as a
// value already delivered isn't sent again. Only callbacks with a deferred function are listed in
// the manager.
TEST_F (APVTSCallbackFixture, ModesFollowTheFunctionsGiven)
{
    const struct { bool hasDeferred, hasImmediate; zov::APVTSCallback::Mode mode; } cases[] = {
        { true, true, zov::APVTSCallback::deferredAndImmediate },
        { true, false, zov::APVTSCallback::deferredOnly },
        { false, true, zov::APVTSCallback::immediateOnly },
        { false, false, zov::APVTSCallback::noDelivery },
    };

    for (auto c : cases)
    {
        deferred.clear();
        immediate.clear();
        // Undoes the -4 left by the previous case, before the new callback exists to hear it.
        processor.setGain (2.5f);

        zov::APVTSCallback callback (processor.parameters, "gain",
                                     c.hasDeferred ? record (deferred) : nullptr,
                                     c.hasImmediate ? record (immediate) : nullptr);
        SCOPED_TRACE (c.mode);
        EXPECT_EQ (callback.getMode(), c.mode);
        EXPECT_EQ (callback.getManager().contains (&callback), c.hasDeferred);

        // The current value arrives once at construction, by the mode.
        EXPECT_EQ (immediate, c.hasImmediate ? std::vector<float> { 2.5f } : std::vector<float> {});
        EXPECT_TRUE (deferred.empty());
        callback.getManager().tick();
        EXPECT_EQ (deferred, c.hasDeferred ? std::vector<float> { 2.5f } : std::vector<float> {});

        processor.setGain (-4.0f);
        EXPECT_EQ (immediate.size(), c.hasImmediate ? 2u : 0u);
        callback.getManager().tick();
        callback.getManager().tick();
        EXPECT_EQ (deferred.size(), c.hasDeferred ? 2u : 0u);
        if (c.hasDeferred)
        {
            EXPECT_FLOAT_EQ (deferred.back(), -4.0f);
        }

        if (c.hasImmediate)
        {
            EXPECT_FLOAT_EQ (immediate.back(), -4.0f);
        }
    }
}

TEST_F (APVTSCallbackFixture, ChangesBetweenTicksCollapseIntoTheLatest)
{
    zov::APVTSCallback callback (processor.parameters, "gain", record (deferred), nullptr);
    callback.getManager().tick();
    deferred.clear();

    for (auto v : { 0.2f, 0.5f, 0.7f })
        processor.setGain (v);

    callback.getManager().tick();
    ASSERT_EQ (deferred.size(), 1u);
    EXPECT_NEAR (deferred[0], 0.7f, 1.0e-5f);
}

// Construction already stores the test's own thread in caller, so the two ids match only if the
// change made on the other thread replaced it.
TEST_F (APVTSCallbackFixture, ImmediateRunsOnTheChangingThread)
{
    std::thread::id caller;
    zov::APVTSCallback callback (processor.parameters, "gain", nullptr, [&] (float) { caller = std::this_thread::get_id(); });

    std::thread::id other;
    std::thread t ([&] {
        other = std::this_thread::get_id();
        processor.setGain (1.0f);
    });
    t.join();
    EXPECT_EQ (caller, other);
}

TEST_F (APVTSCallbackFixture, NothingArrivesAfterDestruction)
{
    auto callback = std::make_unique<zov::APVTSCallback> (processor.parameters, "gain", record (deferred), record (immediate));
    // With this second callback there is still a manager to tick after the first has gone, and its
    // size of 1 shows that the first left it.
    zov::APVTSCallback keeper (processor.parameters, "gain", [] (float) {}, nullptr); // keeps the manager alive
    processor.setGain (1.0f);
    callback.reset();

    processor.setGain (3.0f);
    keeper.getManager().tick();
    EXPECT_EQ (immediate.size(), 2u);
    EXPECT_TRUE (deferred.empty()); // the pending 1.0 went with the callback
    EXPECT_EQ (keeper.getManager().size(), 1u);
}

// ---- broadcasters, labels, vectors

struct CountingChangeListener : zov::ChangeListenerRAII
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override { sources.push_back (source); }
    std::vector<juce::ChangeBroadcaster*> sources;
};

TEST (ChangeListenerRAII, HearsEveryJoinedBroadcasterAndLeavesThemOnDestruction)
{
    juce::ChangeBroadcaster a, b;
    std::vector<juce::ChangeBroadcaster*> heard;
    {
        CountingChangeListener listener;
        listener.addAsChangeListenerTo (a);
        listener.addAsChangeListenerTo (b);
        a.sendSynchronousChangeMessage();
        b.sendSynchronousChangeMessage();
        // Copied out because the listener and its list end with the block.
        heard = listener.sources;
    }
    EXPECT_EQ (heard, (std::vector<juce::ChangeBroadcaster*> { &a, &b }));

    // A listener left behind would be called here after its destruction.
    CountingChangeListener second;
    second.addAsChangeListenerTo (a);
    a.sendSynchronousChangeMessage();
    EXPECT_EQ (second.sources.size(), 1u);
}

TEST (LabelListenerCallback, CallsItsFunctionsAndSurvivesDeletedLabels)
{
    juce::Label kept;
    auto deleted = std::make_unique<juce::Label>();
    std::vector<juce::Label*> changed;

    {
        zov::LabelListenerCallback callback;
        callback.labelTextChangedFn = [&] (juce::Label* l) { changed.push_back (l); };
        callback.addAsLabelListenerTo (kept);
        callback.addAsLabelListenerTo (*deleted);

        kept.setText ("1", juce::sendNotificationSync);
        deleted->setText ("2", juce::sendNotificationSync);
        EXPECT_EQ (changed, (std::vector<juce::Label*> { &kept, deleted.get() }));

        // This label goes before the callback that listens to it, so the callback's destructor
        // must cope with a label that no longer exists while still leaving the kept one.
        deleted.reset();
    }

    kept.setText ("3", juce::sendNotificationSync);
    EXPECT_EQ (changed.size(), 2u);
}

// No function is assigned, yet a text change and both editor calls must go through; reaching the
// last line is the whole check.
TEST (LabelListenerCallback, DefaultFunctionsDoNothing)
{
    juce::Label label;
    zov::LabelListenerCallback callback;
    callback.addAsLabelListenerTo (label);
    label.setText ("x", juce::sendNotificationSync);
    juce::TextEditor editor;
    callback.editorShown (&label, editor);
    callback.editorHidden (&label, editor);
    SUCCEED();
}

// Elements are matched by address, not by the ints they point to, which are all 0 here. The result
// says whether the element was found, not whether it moved: &c is already last, so the order stays
// and the result is true.
TEST (Vectors, MoveToEnd)
{
    int a = 0, b = 0, c = 0, missing = 0;
    const struct { std::vector<int*> before; int* element; std::vector<int*> after; bool found; } cases[] = {
        { { &a, &b, &c }, &b, { &a, &c, &b }, true },
        { { &a, &b, &c }, &a, { &b, &c, &a }, true },
        { { &a, &b, &c }, &c, { &a, &b, &c }, true },
        { { &a, &b, &a }, &a, { &b, &a, &a }, true }, // first occurrence only
        { { &a, &b, &c }, &missing, { &a, &b, &c }, false },
        { {}, &a, {}, false },
    };

    for (auto c2 : cases)
    {
        auto v = c2.before;
        EXPECT_EQ (zov::Vectors::moveToEnd (v, c2.element), c2.found);
        EXPECT_EQ (v, c2.after);
    }
}
} // namespace
