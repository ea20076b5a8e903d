/*
 * Ties one parameter and one set of taps together in a single control. The parameter store drives
 * the fader and value box, while readers on the taps push levels into the meters, clip lights and
 * readout through their setLevel. When the taps broadcast a change, the readers are made again,
 * because the channel count decides which tap the right-hand parts use. Bounds come from
 * meterPosFn at each resize. Presses reach the clip lights by way of mouse listeners and the
 * fader's pass-through, as the lights themselves take no clicks.
 */
#pragma once

namespace zov
{
/** A gain fader bound to a parameter, with its value box, a bar meter per channel
    behind it, a clip light per channel above it and a peak readout, all fed by the
    gain stage's own taps. The placement of the parts is a replaceable function. */
template <typename T>
class GainControlMetered : public CachedImageComponent<juce::Component, false, int>,
                           public ChangeListenerRAII
{
public:
    using LayoutFunction = std::function<void (juce::Rectangle<int>, T&, APVTSValueBox&, VectorMeter&, VectorMeter&,
                                               FilmStrip::PeakIndicator&, FilmStrip::PeakIndicator&, LevelDisplay&)>;

    /** From a gain stage: reads the stage's taps. */
    template <typename SampleType>
    GainControlMetered (GainProcessor<SampleType, true>& gainStage, juce::AudioProcessorValueTreeState& store, const juce::String& parameterID, OpenGLMasterRenderer* master)
        : GainControlMetered (gainStage.getTaps(), store, parameterID, master)
    {
    }

    GainControlMetered (MultiChannelTaps<float>& tapsToRead, juce::AudioProcessorValueTreeState& store, const juce::String& parameterID, OpenGLMasterRenderer*)
        : taps (tapsToRead),
          fader (&store, parameterID),
          valueBox (&store, parameterID),
          leftMeter ("left meter " + parameterID),
          rightMeter ("right meter " + parameterID),
          levelDisplay (tapsToRead)
    {
        // The first readers are made by hand, because changeListenerCallback runs only once the
        // taps report a change.
        readTaps();
        addAsChangeListenerTo (taps);

        valueBox.setFont (juce::Font (11.0f));

        // The fader adopts the parameter's own range, skew included. An ID the store does not know
        // gives a null parameter and leaves the fader's range as it was.
        if (auto* parameter = store.getParameter (parameterID))
            fader.range = parameter->getNormalisableRange();

        fader.setVelocityBasedMode (false);
        fader.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

        // Child order is stacking order in JUCE: the meters go in first, so they lie behind the
        // lights, the fader, the value box and the readout.
        addPart (leftMeter);
        addPart (rightMeter);
        addPart (leftClip);
        addPart (rightClip);
        addPart (fader);
        addAndMakeVisible (valueBox);
        addAndMakeVisible (levelDisplay);

        // Must be set before a resize can place anything; cachedResized leaves all bounds alone
        // while this function is empty.
        meterPosFn = &GainControlMetered::defaultLayout;

        // With true, presses on children nested in the fader count as well;
        // PeakIndicator::mouseDown then clears the latch.
        fader.addMouseListener (&leftClip, true);
        fader.addMouseListener (&rightClip, true);
        // The fader is hidden behind its pass-through once placed, and the pass-through
        // calls handlers directly: the clip lights must be among its targets to hear clicks.
        fader.passThrough.targets.emplace_back (&leftClip);
        fader.passThrough.targets.emplace_back (&rightClip);

        // These parts must not take presses meant for the fader. PeakIndicator copies the flags to
        // its pass-through in addCachedAndMakeVisible, so a change made after that call would not
        // reach it.
        for (juce::Component* c : { static_cast<juce::Component*> (&leftClip), static_cast<juce::Component*> (&rightClip),
                                    static_cast<juce::Component*> (&leftMeter), static_cast<juce::Component*> (&rightMeter),
                                    static_cast<juce::Component*> (&levelDisplay) })
            c->setInterceptsMouseClicks (false, false);

        // With false, only presses on this control's own area count, not those on children. This
        // is where the readout gets the press that resets it, since it intercepts none itself.
        addMouseListener (&leftClip, false);
        addMouseListener (&rightClip, false);
        addMouseListener (&levelDisplay, false);
    }

    ~GainControlMetered() override
    {
        // Members are destroyed after this body in reverse order, so the readout and the lights
        // die before the fader; its listener list would be left with dangling pointers.
        removeMouseListener (&levelDisplay);
        removeMouseListener (&rightClip);
        removeMouseListener (&leftClip);
        fader.removeMouseListener (&rightClip);
        fader.removeMouseListener (&leftClip);
        meterPosFn = nullptr;
        leaveRenderer();
    }

    void cachedResized() override
    {
        if (meterPosFn != nullptr)
            meterPosFn (getLocalBounds(), fader, valueBox, leftMeter, rightMeter, leftClip, rightClip, levelDisplay);

        // A drag as long as the fader is tall covers the full range: 120 pixels for a fader 120
        // high. The test keeps out a zero height, since JUCE expects a distance above zero.
        if (fader.getHeight() > 0)
            fader.setMouseDragSensitivity (fader.getHeight());
    }

    void addedToComponentAndRenderer (juce::Component*, OpenGLMasterRenderer*) override {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        readTaps();
    }

    // Three frames match the three states: showState asks for proportion 0, 0.5 or 1.
    void setLeftOverageImage (juce::Image image, int) { leftClip.painter.setStrip (image, 3); }
    void setRightOverageImage (juce::Image image, int) { rightClip.painter.setStrip (image, 3); }

    /** Parts in proportion to a 59 x 136 design. */
    static void defaultLayout (juce::Rectangle<int> r, T& fader, APVTSValueBox& valueBox, VectorMeter& leftMeter, VectorMeter& rightMeter,
                               FilmStrip::PeakIndicator& leftClip, FilmStrip::PeakIndicator& rightClip, LevelDisplay& levelDisplay)
    {
        const auto x = (double) r.getX(), y = (double) r.getY(), w = (double) r.getWidth(), h = (double) r.getHeight();
        // Cuts off the fraction, so sizes round down: at a width of 100, a meter is 35.59 and
        // becomes 35 pixels wide.
        const auto i = [] (double v) { return (int) v; };

        const juce::Rectangle<int> left (i (x + (4.0 / 59.0) * w), i (y + (7.0 / 68.0) * h), i ((21.0 / 59.0) * w), i ((115.0 / 136.0) * h));
        leftMeter.setBounds (left);
        rightMeter.setBounds (left.withX (i (x + (37.0 / 59.0) * w)));

        // Both sides come from the width, which keeps the light square. At a width of 59 each is
        // 29 wide and the right one starts at 30, leaving a one-pixel gap.
        const juce::Rectangle<int> clip (i (x), i (y + 0.037 * h), i (0.5 * w), i (0.5 * w));
        leftClip.setBounds (clip);
        rightClip.setBounds (clip.withX (i (x + 0.52 * w)));

        fader.setBounds (i (x), clip.getBottom(), i (w), i ((15.0 / 17.0) * h));

        const juce::Rectangle<int> level (i (x), i (y + (1.0 / 136.0) * h), i (w), i ((1.0 / 34.0) * h));
        levelDisplay.setBounds (level);
        valueBox.setBounds (level.getX() - 6, i ((131.0 / 136.0) * h), i (w + 9.0), i (1.2 * level.getHeight()));
    }

    // Borrowed, not owned: it has to outlive this control, which goes back to it whenever the
    // readers are renewed.
    MultiChannelTaps<float>& taps;
    T fader;
    APVTSValueBox valueBox;
    VectorMeter leftMeter, rightMeter;
    FilmStrip::PeakIndicator leftClip, rightClip;
    LevelDisplay levelDisplay;
    LayoutFunction meterPosFn;

private:
    // With one channel both sides read tap 0. From two channels up the right side reads tap 1, and
    // further channels have no part here.
    int rightChannel() const { return taps.getNumChannels() >= 2 ? 1 : 0; }

    // Which tap feeds the right-hand parts follows the channel count, set on prepare.
    void readTaps()
    {
        leftClip.setTapToRead (taps.getTap (0));
        rightClip.setTapToRead (taps.getTap (rightChannel()));
        leftMeter.setTapToRead (taps.getTap (0));
        rightMeter.setTapToRead (taps.getTap (rightChannel()));
    }

    template <typename Part>
    void addPart (Part& part)
    {
        // Added hidden and made visible last, so the part is already a sub-renderer and has its
        // pop-up pointer when it is shown.
        addChildComponent (part);
        addChildOpenGLSubRenderer (&part);
        part.popUpDisplay = popUpDisplay;
        part.setVisible (true);
    }

    JUCE_DECLARE_NON_COPYABLE (GainControlMetered)
};
} // namespace zov
