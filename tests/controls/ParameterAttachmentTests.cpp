/*
 * Tests the link between controls and plug-in parameters in both directions. A change on either
 * side is only stored at first. The shared attachment tick then writes control changes to the
 * parameter as a gesture, or hands the parameter's latest value to the control. The tests
 * therefore act, tick, and compare the processor's event log with the control's state. Sliders,
 * buttons, rebindable components and value boxes are each covered.
 */
#include "TestProcessor.h"
#include "ControlTestSupport.h"
#include <gtest/gtest.h>

using zov_test::tickParameterAttachments;

namespace
{
// A slider bound to one parameter, together with a count of its value changes. The binding is
// declared after the slider it refers to, so it is destroyed first.
struct BoundSlider
{
    explicit BoundSlider (zov_test::TestProcessor& p, const juce::String& id = "gain")
    {
        slider.valueChangedFns.add ([this] { ++controlUpdates; });
        binding = std::make_unique<zov::APVTSSliderAttachment> (p.parameter (id), slider, nullptr);
        // The first tick delivers the parameter's initial value. The counter and the event log are
        // cleared only after it, so a test sees nothing but its own changes.
        tickParameterAttachments();
        controlUpdates = 0;
        p.events.clear();
    }

    zov::SliderUpdater::RateLimitedSlider slider;
    std::unique_ptr<zov::APVTSSliderAttachment> binding;
    int controlUpdates = 0;
};

// Builds the log entry expected for a write: the parameter's index and the normalised value with
// four decimals, so tests can give plain values.
juce::String setEvent (zov_test::TestProcessor& p, const juce::String& id, float plain)
{
    auto& param = p.parameter (id);
    return "set " + juce::String (param.getParameterIndex()) + " " + juce::String (param.convertTo0to1 (plain), 4);
}
} // namespace

TEST (APVTSAttachment, ControlChangeIsWrittenAsOneGestureOnlyWhenTheSnappedValueDiffers)
{
    zov_test::TestProcessor p;
    BoundSlider b (p);
    auto& attachment = b.binding->attachment;

    // The gain parameter moves in steps of 0.5, so 6.2 is written as 6.0. The 6.1 further down
    // snaps to 6.0 as well, which the parameter already holds, and so not even an empty gesture is
    // sent.
    attachment.setValueFromAttached (6.2f);
    EXPECT_TRUE (p.events.empty()) << "nothing before the tick";
    tickParameterAttachments();

    EXPECT_EQ (p.events, (std::vector<juce::String> { "begin 0", setEvent (p, "gain", 6.0f), "end 0" }));
    EXPECT_FLOAT_EQ (p.parameter ("gain").convertFrom0to1 (p.parameter ("gain").getValue()), 6.0f);
    EXPECT_DOUBLE_EQ (b.slider.getValue(), 6.0) << "handed back, snapped, in the same tick";

    p.events.clear();
    attachment.setValueFromAttached (6.1f);
    tickParameterAttachments();
    EXPECT_TRUE (p.events.empty()) << "snaps to the current value: no gesture";
}

TEST (APVTSAttachment, SliderDragReachesTheParameterAtTheTick)
{
    zov_test::TestProcessor p;
    BoundSlider b (p);
    b.slider.setValue (-12.0, juce::sendNotificationSync);
    EXPECT_EQ (p.parameter ("gain").getValue(), p.parameter ("gain").convertTo0to1 (0.0f));

    tickParameterAttachments();
    // One write makes three events: begin, set and end.
    EXPECT_EQ (p.events.size(), 3u);
    EXPECT_FLOAT_EQ (p.parameter ("gain").getValue(), p.parameter ("gain").convertTo0to1 (-12.0f));
}

TEST (APVTSAttachment, AutomationBurstUpdatesTheControlOnceToTheLastValue)
{
    zov_test::TestProcessor p;
    BoundSlider b (p);

    // Twenty host changes from 0.5 up to 10.0 arrive before a tick. Intermediate values are
    // dropped, and the control is updated once, with the last.
    for (int i = 1; i <= 20; ++i)
        p.hostSets ("gain", (float) i * 0.5f);

    EXPECT_EQ (b.controlUpdates, 0);
    tickParameterAttachments();
    EXPECT_EQ (b.controlUpdates, 1);
    EXPECT_DOUBLE_EQ (b.slider.getValue(), 10.0);

    // A second tick with nothing pending must leave the control alone.
    tickParameterAttachments();
    EXPECT_EQ (b.controlUpdates, 1);
    EXPECT_EQ (std::count (p.events.begin(), p.events.end(), "begin 0"), 0) << "a host change is not written back";
}

TEST (APVTSAttachment, RightButtonChangesAreNotWritten)
{
    zov_test::TestProcessor p;
    BoundSlider b (p);
    const auto before = juce::ModifierKeys::currentModifiers;
    // The modifiers are global in JUCE, so they are saved and put back. They are restored before
    // the tick, which means that the button state has to be taken into account when the value
    // changes, not when it would be written.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    b.slider.setValue (12.0, juce::sendNotificationSync);
    juce::ModifierKeys::currentModifiers = before;

    tickParameterAttachments();
    EXPECT_TRUE (p.events.empty());
}

TEST (APVTSAttachment, SliderTakesTheParametersRangeTextAndDefault)
{
    zov_test::TestProcessor p;
    BoundSlider b (p, "ratio");
    auto& param = p.parameter ("ratio");

    EXPECT_TRUE (b.slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (b.slider.getDoubleClickReturnValue(), 2.0);
    EXPECT_DOUBLE_EQ (b.slider.getMinimum(), 1.0);
    EXPECT_DOUBLE_EQ (b.slider.getMaximum(), 20.0);
    // Comparing a value inside the range shows the skew, since the end points would match with a
    // linear range too.
    EXPECT_NEAR (b.slider.valueToProportionOfLength (5.0), param.convertTo0to1 (5.0f), 1e-6) << "the skew is kept";
    EXPECT_EQ (b.slider.getTextFromValue (5.0), param.getText (param.convertTo0to1 (5.0f), 0));

    // Moves the parameter away from its default first, as a double-click at 2.0 would change
    // nothing and write nothing. The log is then cleared so that its first entry belongs to the
    // double-click.
    b.slider.setValue (19.0, juce::sendNotificationSync);
    tickParameterAttachments();
    p.events.clear();
    b.slider.mouseDoubleClick (zov_test::mouseEventAt (b.slider, 1, 1));
    tickParameterAttachments();
    EXPECT_FLOAT_EQ (param.convertFrom0to1 (param.getValue()), 2.0f) << "double-click writes the default";
    EXPECT_EQ (p.events.front(), "begin 1");
}

TEST (APVTSAttachment, DestroyedBindingLeavesParameterAndClock)
{
    zov_test::TestProcessor p;
    auto b = std::make_unique<BoundSlider> (p);
    // Leaves a change pending when the binding is destroyed. The next tick must neither write the
    // 3.0 over the host's 5.0 nor call into the deleted binding.
    b->binding->attachment.setValueFromAttached (3.0f);
    b.reset();

    p.hostSets ("gain", 5.0f);
    tickParameterAttachments();
    EXPECT_FLOAT_EQ (p.parameter ("gain").convertFrom0to1 (p.parameter ("gain").getValue()), 5.0f);
}

TEST (APVTSButtonAttachment, ToggleFollowsTheParameterAndWritesClicks)
{
    zov_test::TestProcessor p;
    zov::ToggleImageButton button;
    button.setClickingTogglesState (true);
    zov::APVTSButtonAttachment binding (p.parameter ("gain"), button, nullptr);

    // The toggle is on from 0.5 upwards, in plain units and not normalised ones. The last case
    // leaves the button on, which the click below needs: switching an unlit button off would be no
    // change.
    const std::pair<float, bool> cases[] = { { 0.0f, false }, { 0.5f, true }, { 1.0f, true }, { -0.5f, false }, { 24.0f, true } };

    for (auto [plain, on] : cases)
    {
        p.hostSets ("gain", plain);
        tickParameterAttachments();
        EXPECT_EQ (button.getToggleState(), on) << plain;
    }

    p.events.clear();
    button.setToggleState (false, juce::sendNotificationSync);
    tickParameterAttachments();
    EXPECT_EQ (p.events, (std::vector<juce::String> { "begin 0", setEvent (p, "gain", 0.0f), "end 0" }));
}

TEST (APVTSComponent, RebindingDropsThePendingChangeAndShowsTheNewParameter)
{
    zov_test::TestProcessor p;
    zov::APVTSComponent<zov::FilmStrip::Slider> knob (&p.parameters, "gain", true);
    EXPECT_EQ (knob.getName(), "gain");
    EXPECT_EQ (knob.stripPainter.getName(), "gain Film Strip");
    tickParameterAttachments();

    // This change is still waiting when the component is bound to another parameter. It must reach
    // neither: gain stays at 0.0, and the knob shows the ratio's own 2.0.
    knob.setValue (10.0, juce::sendNotificationSync);
    knob.setParameter ("ratio");
    tickParameterAttachments();

    EXPECT_FLOAT_EQ (p.parameter ("gain").getValue(), p.parameter ("gain").convertTo0to1 (0.0f));
    EXPECT_DOUBLE_EQ (knob.getValue(), 2.0);
    EXPECT_EQ (knob.getName(), "ratio");
    EXPECT_EQ (knob.popUpText.get(), p.parameter ("ratio").getText (p.parameter ("ratio").getValue(), 999));

    // The strip still follows the value after the rebind.
    p.hostSets ("ratio", 20.0f);
    tickParameterAttachments();
    // 20.0 is the top of the ratio's range, so a proportion of 1.0 shows that the strip took over
    // the new range along with the value.
    EXPECT_FLOAT_EQ (knob.stripPainter.proportion.load(), 1.0f);
}

TEST (APVTSComponent, ControlMayRebindAnotherDuringTheTick)
{
    zov_test::TestProcessor p;
    zov::APVTSComponent<zov::FilmStrip::Slider> a (&p.parameters, "gain");
    zov::APVTSComponent<zov::FilmStrip::FloatingImageSlider> b (&p.parameters, "ratio");
    // Runs inside the tick that updates the first knob, so the set of attachments changes while it
    // is being worked through. The test on parameterID keeps the rebind from being repeated with
    // each later change.
    a.valueChangedFns.add ([&] { if (b.parameterID == "ratio") b.setParameter ("gain"); });
    tickParameterAttachments();

    p.hostSets ("gain", 4.0f);
    tickParameterAttachments();
    // The new binding may be created midway through a tick, so a second one gives it the chance to
    // deliver 4.0.
    tickParameterAttachments();

    EXPECT_EQ (b.parameterID, "gain");
    EXPECT_DOUBLE_EQ (b.getValue(), 4.0);
}

TEST (APVTSValueBox, TypedValuesGoThroughTheParameter)
{
    zov_test::TestProcessor p;
    zov::APVTSValueBox box (&p.parameters, "gain");
    auto& gain = p.parameter ("gain");
    EXPECT_EQ (box.getText(), "") << "empty until the first tick";
    EXPECT_EQ (box.getName(), "value box: gain");

    tickParameterAttachments();
    EXPECT_EQ (box.getText(), gain.getText (gain.getValue(), 999));

    p.events.clear();
    // Typed text is parsed and snapped like any other change: 7.3 becomes 7.5, and the box then
    // shows the parameter's text for it.
    box.setText ("7.3", juce::sendNotificationSync);
    tickParameterAttachments();
    EXPECT_EQ (p.events.size(), 3u);
    EXPECT_FLOAT_EQ (gain.convertFrom0to1 (gain.getValue()), 7.5f);
    EXPECT_EQ (box.getText(), gain.getText (gain.convertTo0to1 (7.5f), 999)) << "the parameter's own formatting";

    p.events.clear();
    box.setText ("7.4", juce::sendNotificationSync);
    tickParameterAttachments();
    EXPECT_TRUE (p.events.empty());
    // 7.4 snaps to the 7.5 already held, so the parameter does not change and nothing triggers a
    // new text for the box.
    EXPECT_EQ (box.getText(), "7.4") << "stays until the parameter next changes";
}
