/*
 * Checks the order in which things go when the last editor closes: a look-and-feel shared by the
 * open editors must outlast the components drawing with it. The holder's destructor writes what
 * still exists into a static record, which the test reads after closing two editors one by one.
 */
#include "EditorTestSupport.h"

using zov_test::EditorFixture;
using zov_test::TestEditor;

namespace
{
struct CountedComponent : juce::Component
{
    CountedComponent() { ++alive; }
    ~CountedComponent() override { --alive; }

    static inline int alive = 0;
};

// What existed when the shared look-and-feel went.
struct Release
{
    // -1 tells a release that hasn't happened from the wanted count of 0.
    int componentsAlive = -1;
    bool editorGone = false, popUpGone = false, defaultResetFirst = false;
};

/** Stands in for the editor's default look-and-feel holder: the default from
    construction on, reset before its look-and-feel goes. */
struct LookHolder
{
    LookHolder() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }

    ~LookHolder()
    {
        // Comes before the record below, which checks that the default no longer points at look;
        // look itself is still a live member here.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lastRelease = { CountedComponent::alive, watchedEditor == nullptr, watchedPopUp == nullptr,
                        &juce::LookAndFeel::getDefaultLookAndFeel() != &look };
    }

    juce::LookAndFeel_V4 look;

    static inline Release lastRelease;
    // A SafePointer turns null when its component is deleted, so null at release means the
    // component went first.
    static inline juce::Component::SafePointer<juce::Component> watchedEditor, watchedPopUp;
};

/** A derived editor whose components draw with the shared look-and-feel. */
struct LookEditor : TestEditor
{
    LookEditor (juce::AudioProcessor& p, zov_test::ManualClock& c) : TestEditor (p, c)
    {
        // The first editor's call creates the holder, which also sets the default; the second
        // editor gets the same one.
        look = &holdSharedResource<LookHolder>().look;
        ownLook.setLookAndFeel (look);
        masterComponent.addAndMakeVisible (usesDefault);
        masterComponent.addAndMakeVisible (ownLook);
    }

    ~LookEditor() override
    {
        tearDownEditor();
        ownLook.setLookAndFeel (nullptr);
    }

    juce::LookAndFeel* look = nullptr;
    // As members of the derived class these are destroyed before the zov::Editor base, so the
    // count goes from 4 with two editors to 2, then 0.
    CountedComponent usesDefault, ownLook;
};

using EditorResources = EditorFixture;

TEST_F (EditorResources, SharedLookAndFeelOutlivesEveryComponentOfTheLastEditor)
{
    auto first = std::make_unique<LookEditor> (processor, clock);
    auto second = std::make_unique<LookEditor> (processor, clock);
    auto* shared = first->look;
    EXPECT_EQ (second->look, shared) << "every open editor draws with the same instance";
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);

    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared) << "the other editor's look stays";
    EXPECT_EQ (&second->usesDefault.getLookAndFeel(), shared);

    LookHolder::watchedEditor = second.get();
    LookHolder::watchedPopUp = second->popUpDisplayManager.display.get();
    second.reset();

    EXPECT_EQ (LookHolder::lastRelease.componentsAlive, 0) << "released after the derived editor's components";
    EXPECT_TRUE (LookHolder::lastRelease.popUpGone) << "... after the base's own components";
    EXPECT_TRUE (LookHolder::lastRelease.editorGone) << "... and after the editor's own component";
    EXPECT_TRUE (LookHolder::lastRelease.defaultResetFirst);
}
} // namespace
