/*
 * Opens several editors in one process and checks the list they share: who is in it, how a zoom
 * choice reaches them and when they leave it. Editors made by open() enter the list,
 * rescaleAllEditors() walks it and forEachInstance() reads it back for comparison. Two tests
 * change the list from inside the walk through the duringRescale hook, while a second thread
 * stands by to end the process if the walk blocks.
 */
#include "EditorTestSupport.h"

#include <thread>

using zov_test::EditorFixture;
using zov_test::TestEditor;

namespace
{
using EditorRegistry = EditorFixture;

// Pointers come in opening order, which the comparisons below rely on. They don't own the editors,
// so use a list before closing anything in it.
std::vector<zov::Editor*> registered (zov::EditorManager& manager)
{
    std::vector<zov::Editor*> list;
    manager.forEachInstance ([&list] (zov::Editor* e) { list.push_back (e); });
    return list;
}

/** Aborts the test run when the guarded block does not end within its time. */
class Watchdog
{
public:
    explicit Watchdog (const char* what, int seconds = 20)
        : thread ([this, what, seconds]
          {
              for (int i = 0; i < seconds * 10 && ! finished.load(); ++i)
                  std::this_thread::sleep_for (std::chrono::milliseconds (100));

              if (! finished.load())
              {
                  std::fprintf (stderr, "%s hung\n", what);
                  // A blocked test thread can't report a failure itself, so the whole process has
                  // to end here.
                  std::abort();
              }
          })
    {
    }

    // The flag is set before the join; otherwise the join would wait out the full time and the
    // thread would abort.
    ~Watchdog()
    {
        finished = true;
        thread.join();
    }

private:
    // Declared before the thread because members are initialised in this order and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> finished { false };
    std::thread thread;
};

TEST_F (EditorRegistry, OneZoomChoiceRescalesEveryOpenEditor)
{
    auto first = open();
    auto second = open (400, 300);
    auto& manager = *first->editorManager;

    EXPECT_EQ (registered (manager), (std::vector<zov::Editor*> { first.get(), second.get() }));
    EXPECT_EQ (&manager, &second->editorManager.get()) << "one registry for the process";

    manager.rescaleAllEditors (1.5f);

    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 1640, 840));
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (0, 0, 600, 450));
    EXPECT_TRUE (first->blackPane->isVisible());
    EXPECT_TRUE (second->blackPane->isVisible());
}

TEST_F (EditorRegistry, ClosingOneLeavesTheOtherAndTheLastDestroysTheRegistry)
{
    auto first = open();
    auto second = open();
    // Keeps the registry alive past the last editor, so it can still be asked for its size. A
    // count of 1 then means both editors gave back their two handles.
    juce::SharedResourcePointer<zov::EditorManager> observer;
    EXPECT_EQ (observer.getReferenceCount(), 5) << "two handles per editor and ours";

    first.reset();
    EXPECT_EQ (registered (*observer), (std::vector<zov::Editor*> { second.get() }));

    second.reset();
    EXPECT_EQ (observer.getReferenceCount(), 1);
    EXPECT_EQ (observer->size(), 0u);
}

TEST_F (EditorRegistry, RescaleThatOpensAnEditorDoesNotHang)
{
    auto first = open();
    auto second = open();
    std::vector<std::unique_ptr<TestEditor>> opened;
    // Runs inside first's setScaleFactor, before the base class scales, so the new editor
    // registers in the middle of the walk.
    first->duringRescale = [&] { opened.push_back (open()); };

    {
        const Watchdog watchdog ("rescaling while another editor opens");
        first->editorManager->rescaleAllEditors (1.5f);
    }

    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (registered (*first->editorManager).size(), 3u);
    EXPECT_EQ (second->getWidth(), 1640) << "the editors open when the walk began are all rescaled";
    EXPECT_EQ (opened.front()->getWidth(), 1093) << "a newly opened editor applies the stored zoom itself";
}

TEST_F (EditorRegistry, EditorClosedDuringTheWalkIsSkipped)
{
    auto first = open();
    auto second = open();
    auto third = open();
    // The walk reaches first before second, so second is destroyed while its turn is still ahead
    // and its pointer must not be used any more.
    first->duringRescale = [&] { second.reset(); };

    {
        const Watchdog watchdog ("rescaling while another editor closes");
        first->editorManager->rescaleAllEditors (1.5f);
    }

    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (first->getWidth(), 1640);
    EXPECT_EQ (third->getWidth(), 1640);
    EXPECT_EQ (registered (*first->editorManager), (std::vector<zov::Editor*> { first.get(), third.get() }));
}

TEST_F (EditorRegistry, TeardownLeavesTheRegistryAndStopsTheClocksBeforeTheDerivedMembersGo)
{
    // All start as true, so a false can only come from the destructor below.
    struct Seen { bool registered = true, watcherRuns = true, pulseRuns = true, contextActive = true; };

    // Records, right after the teardown in its destructor, what a zoom walk or a timer could still reach.
    struct Closing : TestEditor
    {
        Closing (juce::AudioProcessor& p, zov_test::ManualClock& c, Seen& s) : TestEditor (p, c), seen (s) {}

        ~Closing() override
        {
            // ~TestEditor calls this again afterwards, so tearDownEditor() has to cope with a
            // second call.
            tearDownEditor();
            seen.registered = editorManager->contains (this);
            seen.watcherRuns = windowContext.displayWatcher.isTimerRunning();
            seen.pulseRuns = repaintAction.isTimerRunning();
            seen.contextActive = windowContext.active.load();
        }

        Seen& seen;
    };

    Seen seen;
    auto editor = std::make_unique<Closing> (processor, clock, seen);
    EXPECT_TRUE (editor->repaintAction.isTimerRunning());
    EXPECT_EQ (editor->repaintAction.getTimerInterval(), 55);
    EXPECT_TRUE (editor->windowContext.displayWatcher.isTimerRunning());

    editor.reset();
    EXPECT_FALSE (seen.registered);
    EXPECT_FALSE (seen.watcherRuns);
    EXPECT_FALSE (seen.pulseRuns);
    EXPECT_FALSE (seen.contextActive);
}
} // namespace
