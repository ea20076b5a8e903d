/*
 * Checks two controls by feeding them synthetic mouse events and button states. For the slider,
 * drags go into a queue and reach the value when the shared updater ticks or the mouse is
 * released; the tests call the tick by hand, so nothing depends on real time. Expected slider
 * values come from a plain JUCE slider given the same press and a single final drag, which makes
 * the comparison independent of the track geometry. For the toggle button, the tests compare the
 * image area, or read single pixels from a snapshot, for each combination of images and state.
 */
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

using zov::SliderUpdater;
using zov_test::mouseEventAt;

namespace
{
// A horizontal slider 0..100 whose drags land at absolute positions.
void setUpLinear (juce::Slider& s)
{
    s.setSliderStyle (juce::Slider::LinearHorizontal);
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    s.setRange (0.0, 100.0, 0.0);
    s.setBounds (0, 0, 220, 20);
}

// The value a plain JUCE slider takes for a press at 10 and a drag to x.
double referenceValueAt (float x)
{
    juce::Slider reference;
    setUpLinear (reference);
    // JUCE sets up its drag state in the press, so the drag on the next line needs this call
    // first. The press position matches the one in CountingSlider, which keeps the two sliders
    // comparable.
    reference.mouseDown (mouseEventAt (reference, 10.0f, 10.0f));
    reference.mouseDrag (mouseEventAt (reference, x, 10.0f));
    return reference.getValue();
}

struct CountingSlider
{
    CountingSlider()
    {
        setUpLinear (slider);
        // The callback holds this object's address, so a CountingSlider has to stay where it was
        // built; the tests keep it as a local or behind a unique_ptr.
        slider.valueChangedFns.add ([this] { ++changes; });
        slider.mouseDown (mouseEventAt (slider, 10.0f, 10.0f));
        // The press itself may move the value and fire the callback. Clearing the count and
        // reading the start value after it means the tests see the effect of drags alone.
        changes = 0;
        start = slider.getValue();
    }

    void drag (float x) { slider.mouseDrag (mouseEventAt (slider, x, 10.0f)); }

    SliderUpdater::RateLimitedSlider slider;
    int changes = 0;
    double start = 0;
};
} // namespace

TEST (RateLimitedSlider, TenDragsWithinOnePeriodApplyOnlyTheLast)
{
    CountingSlider c;

    // The positions run from 25 to 160 in steps of 15. The last one is what the tick must apply,
    // and 145, the one before it, is checked below as the value that must not remain.
    for (int i = 1; i <= 10; ++i)
        c.drag (10.0f + 15.0f * (float) i);

    EXPECT_EQ (c.slider.getNumQueuedDrags(), 10);
    EXPECT_EQ (c.slider.getValue(), c.start) << "a drag must wait for the tick";

    c.slider.updater->tick();

    EXPECT_EQ (c.changes, 1) << "one drag step per tick";
    EXPECT_DOUBLE_EQ (c.slider.getValue(), referenceValueAt (160.0f));
    EXPECT_NE (c.slider.getValue(), referenceValueAt (145.0f));
    EXPECT_EQ (c.slider.getNumQueuedDrags(), 0);

    c.slider.updater->tick();
    EXPECT_EQ (c.changes, 1) << "nothing left to apply";
}

TEST (RateLimitedSlider, AFullRingKeepsTheNewestDrag)
{
    CountingSlider c;

    // The 420 drags are more than the ring may hold, so the count below stays under the capacity.
    // The newest position is 20 + 0.4 * 419 = 187.6, and it has to survive even though the ring
    // filled up before it came.
    for (int i = 0; i < 420; ++i)
        c.drag (20.0f + 0.4f * (float) i);

    EXPECT_LT (c.slider.getNumQueuedDrags(), SliderUpdater::RateLimitedSlider::eventCapacity);
    c.slider.updater->tick();
    EXPECT_DOUBLE_EQ (c.slider.getValue(), referenceValueAt (20.0f + 0.4f * 419.0f));
}

TEST (RateLimitedSlider, RightButtonDragsAreIgnored)
{
    CountingSlider c;
    c.slider.mouseDrag (mouseEventAt (c.slider, 150.0f, 10.0f, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));

    EXPECT_EQ (c.slider.getNumQueuedDrags(), 0);
    c.slider.updater->tick();
    EXPECT_EQ (c.slider.getValue(), c.start);
}

TEST (RateLimitedSlider, DisabledSliderConsumesDragsUnchanged)
{
    // Both ways of disabling matter, because a JUCE component also counts as disabled when its
    // parent is. The drags are queued while the slider is still enabled, so the state has to be
    // looked at when the tick applies them, not just when they arrive.
    for (const bool disableParent : { false, true })
    {
        juce::Component parent;
        CountingSlider c;
        parent.addAndMakeVisible (c.slider);

        c.drag (100.0f);
        c.drag (150.0f);

        if (disableParent)
            parent.setEnabled (false);
        else
            c.slider.setEnabled (false);

        c.slider.updater->tick();
        EXPECT_EQ (c.slider.getValue(), c.start) << "parent disabled: " << disableParent;
        EXPECT_EQ (c.slider.getNumQueuedDrags(), 0) << "parent disabled: " << disableParent;
        EXPECT_EQ (c.changes, 0);
    }
}

TEST (RateLimitedSlider, ReleaseAppliesTheLastDragFirst)
{
    CountingSlider c;
    c.drag (80.0f);
    c.drag (190.0f);
    c.slider.mouseUp (mouseEventAt (c.slider, 190.0f, 10.0f));

    // No tick has run yet, so the release itself must have applied the queued drag to 190. The
    // drag to 80 is dropped, which is why the change count further down is one and not two.
    EXPECT_DOUBLE_EQ (c.slider.getValue(), referenceValueAt (190.0f));
    EXPECT_EQ (c.slider.getNumQueuedDrags(), 0);

    c.slider.updater->tick();
    EXPECT_EQ (c.changes, 1) << "nothing arrives after the release";
}

TEST (RateLimitedSlider, SlidersAreServedInConstructionOrderAndShareOneClock)
{
    std::vector<int> order;
    CountingSlider a, b;
    a.slider.valueChangedFns.add ([&] { order.push_back (1); });
    b.slider.valueChangedFns.add ([&] { order.push_back (2); });

    EXPECT_EQ (&a.slider.updater.get(), &b.slider.updater.get());
    EXPECT_TRUE (a.slider.updater->getTimer().isTimerRunning());
    EXPECT_EQ (a.slider.updater->getTimer().getTimerInterval(), 33);

    // The drags arrive in the reverse of construction order, so the result 1, 2 shows that the
    // order of service does not depend on who was dragged first.
    b.drag (100.0f);
    a.drag (120.0f);
    a.slider.updater->tick();
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
}

TEST (RateLimitedSlider, ADragStepMayDestroyALaterSlider)
{
    // Declared before the killer because the killer's callback refers to this pointer; locals are
    // destroyed in reverse, so the pointer outlives the callback.
    std::unique_ptr<CountingSlider> victim;
    CountingSlider killer;
    killer.slider.valueChangedFns.add ([&] { victim.reset(); });

    // Registered after the killer, so it is still waiting when the killer's step runs.
    victim = std::make_unique<CountingSlider>();
    auto survivor = std::make_unique<CountingSlider>();
    victim->drag (100.0f);
    survivor->drag (60.0f);
    killer.drag (150.0f);

    // The victim disappears in the middle of this pass, with its own drag still queued. The pass
    // must neither touch it afterwards nor skip the survivor, whose drag to 60 still has to land.
    killer.slider.updater->tick();
    EXPECT_EQ (victim, nullptr);
    EXPECT_DOUBLE_EQ (survivor->slider.getValue(), referenceValueAt (60.0f));
}

//==============================================================================
namespace
{
juce::Colour pixel (zov::ToggleImageButton& b, int x, int y)
{
    return zov_test::snapshot (b).getPixelAt (x, y);
}
} // namespace

TEST (ToggleImageButton, DrawnAreaFollowsTheImagesAndTheLook)
{
    struct Case { int onWidth, offWidth; bool on; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { 40, 40, true, { 0, 0, 40, 20 } },
        { 40, 40, false, { 0, 0, 40, 20 } },
        { 30, 40, true, { 0, 0, 30, 20 } },   // narrower on-image: 10 narrower than the button
        { 30, 40, false, { 0, 0, 40, 20 } },  // the wider off-image fills the button
        { 40, 30, false, { 0, 0, 30, 20 } },
    };

    for (const auto& c : cases)
    {
        zov::ToggleImageButton b;
        b.setBounds (0, 0, 40, 20);
        b.onImage = zov_test::solidImage (juce::Colours::red, c.onWidth, 20);
        b.offImage = zov_test::solidImage (juce::Colours::blue, c.offWidth, 20);
        b.setToggleState (c.on, juce::dontSendNotification);
        // The width comes from the image of the current state: with a 30 wide on-image and a 40
        // wide off-image, the area is 30 wide when on and 40 when off.
        EXPECT_EQ (b.getImageArea(), c.expected) << c.onWidth << " " << c.offWidth << " " << c.on;
    }
}

TEST (ToggleImageButton, PaintsTheImageOfItsState)
{
    zov::ToggleImageButton b;
    b.setBounds (0, 0, 40, 20);
    b.onImage = zov_test::solidImage (juce::Colours::red, 40, 20);
    b.offImage = zov_test::solidImage (juce::Colours::blue, 40, 20);

    EXPECT_EQ (pixel (b, 20, 10), juce::Colours::blue);
    b.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pixel (b, 20, 10), juce::Colours::red);
    // The last pixel of the 40 by 20 button, which shows that the image reaches the far corner.
    EXPECT_EQ (pixel (b, 39, 19), juce::Colours::red);
}

TEST (ToggleImageButton, MomentaryButtonShowsOnImageOnlyWhileHeld)
{
    zov::ToggleImageButton b;
    b.setBounds (0, 0, 40, 20);
    b.onImage = zov_test::solidImage (juce::Colours::red, 40, 20);
    b.offImage = zov_test::solidImage (juce::Colours::blue, 40, 20);
    b.setClickingTogglesState (false);

    // The toggle state stays off throughout this test, so the red pixel can come from the held
    // state alone.
    b.setState (juce::Button::buttonDown);
    EXPECT_EQ (pixel (b, 20, 10), juce::Colours::red);
    b.setState (juce::Button::buttonNormal);
    EXPECT_EQ (pixel (b, 20, 10), juce::Colours::blue);

    b.setClickingTogglesState (true);
    b.setState (juce::Button::buttonDown);
    EXPECT_EQ (pixel (b, 20, 10), juce::Colours::blue) << "a toggling button shows its state only";
}

TEST (ToggleImageButton, WithoutImagesDrawsWhiteShapes)
{
    zov::ToggleImageButton b;
    b.setBounds (0, 0, 40, 20);
    // The corner lies on the outline, which is drawn in both states; the centre pixel is what
    // tells off from on.
    EXPECT_EQ (pixel (b, 0, 0), juce::Colours::white);
    EXPECT_EQ (pixel (b, 20, 10).getAlpha(), 0) << "off: outline only";

    b.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (pixel (b, 20, 10), juce::Colours::white) << "on: filled";
}
