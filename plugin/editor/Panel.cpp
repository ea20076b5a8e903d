/*
 * Shows and edits one band at a time with a single set of controls, which bindBand points at
 * another band's parameters and subtree. User actions go through the handlers from installActions
 * into parameters or tree properties. Changes come back through the parameter followers and
 * valueTreePropertyChanged into the show methods, which update buttons and selectors without
 * notification so that nothing is written twice. Solo and key listen are single values for the
 * whole plug-in, holding a band index or Bands::none. Layout works on a 345 by 635 design grid
 * scaled to the current size.
 */
#include "Panel.h"

#include "BandArtwork.h"
#include "../ParameterTexts.h"
#include "CutoffSet.h"

namespace
{
// Indexed by the same k as envelopeParams, knobs, valueBoxes and knobTitles, so the order here
// must match the order of the parameters.
const char* const knobTitleTexts[Panel::numKnobs] { "GAIN", "THRESHOLD", "RATIO", "PUNCH", "ATTACK", "HOLD", "RELEASE" };
const char* const toggleTitleTexts[] { "BYPASS", "MUTE" };

const juce::Colour litLabel { 0xffffffff };
const juce::Colour unlitLabel { 0xb2ffffff };

// Item ids equal the model's own values, so the selectors read and write them without translation:
// a set starting at 1 with three names gets ids 1, 2 and 3. ComboBox reserves id 0 for "nothing
// selected", so a set must not contain it.
void addItems (juce::ComboBox& box, const NamedValueSet& set)
{
    for (int i = 0; i < set.count(); ++i)
        box.addItem (set.names[(size_t) i], set.first + i);
}

/** Normal and down images, no hover image, nothing tinted. */
void setButtonImages (juce::ImageButton& button, const juce::Image& normal, const juce::Image& down, bool keepProportions)
{
    const auto none = juce::Colour (0x00ffffff);
    // The first flag keeps the button from taking the image's size, as resized sets the bounds;
    // the second scales the images with the button. JUCE draws the down image for a toggled-on
    // button too, which is how the "on" artwork shows the state. With no hover image it falls back
    // to the normal one.
    button.setImages (false, true, keepProportions, normal, 1.0f, none, {}, 1.0f, none, down, 1.0f, none);
}

void setUpOverlayLabel (juce::Label& label, const juce::String& text, const juce::Font& font)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (font);
    // These labels lie on top of buttons and would otherwise swallow the clicks meant for them.
    label.setInterceptsMouseClicks (false, false);
}

/** A plain product of a design-grid ratio and a size, truncated toward zero. */
int part (double ratio, int size)
{
    // For example, part (0.55, 345) is 189.75 and gives 189.
    return (int) (ratio * size);
}

int centreX (const juce::Component& c)
{
    return c.getX() + c.getWidth() / 2;
}

juce::Image rescaledTo (const juce::Image& original, const juce::Component& c)
{
    // A control that has no size yet keeps the full-size picture, since an image cannot be scaled
    // to zero width or height.
    if (! original.isValid() || c.getWidth() <= 0 || c.getHeight() <= 0)
        return original;

    return original.rescaled (c.getWidth(), c.getHeight());
}
} // namespace

// Starts on the first band's subtree. Members are initialised in declaration order, so rootTree,
// bandTree and rmsSlider must be declared in that order, each being built from the one before.
Panel::Panel (juce::AudioProcessorValueTreeState& parametersToUse, juce::ValueTree& tree)
    : parameters (parametersToUse),
      rootTree (tree),
      bandTree (rootTree.getChildWithName (bandsIdt).getChild (0)),
      rmsSlider (bandTree, rmsWindowIdt,
                 juce::NormalisableRange<double> ((double) rmsWindowRange.minimum, (double) rmsWindowRange.maximum, 1.0)),
      bandDisplay (rootTree)
{
    addAsListenerToTree (rootTree);

    // Only the shown band's artwork is decoded now; another band's on selection.
    keyListenImage = BandArtwork::keyListen();
    originalSourceBox = sourceBoxImage = BandArtwork::sourceInputBox();
    originalModeBox = modeBoxImage = BandArtwork::modeBox();
    originalRmsBox = rmsBoxImage = BandArtwork::rmsBox();

    // Needs the images loaded above, because buildButtons uses keyListenImage. The handlers are
    // installed after the builders, and followers come last, when the controls they update are set
    // up.
    buildKnobs();
    buildSelectors();
    buildButtons();
    addAndMakeVisible (bandDisplay);
    installActions();
    followParameters();
}

Panel::~Panel() = default;

//==============================================================================
juce::RangedAudioParameter& Panel::bandParameter (int band, const juce::String& suffix) const
{
    // The band is clamped, but the suffix must name an existing per-band parameter, as the
    // returned reference cannot express "not found".
    auto* p = parameters.getParameter (ParameterIDs::ofBand (Bands::clampIndex (band), suffix));
    jassert (p != nullptr);
    return *p;
}

juce::RangedAudioParameter& Panel::soloParameter() const
{
    return *parameters.getParameter (ParameterIDs::soloBand);
}

// Asks the parameter, not the solo button, whose state can lag behind automation. getValue is
// normalised to 0..1, so it is converted back to a band index or Bands::none.
int Panel::soloBand() const
{
    auto& p = soloParameter();
    return (int) p.convertFrom0to1 (p.getValue());
}

// Besides the host, this notifies the parameter's listeners, so the follower from followParameters
// later brings the button in line.
void Panel::writeSoloBand (int band)
{
    auto& p = soloParameter();
    p.setValueNotifyingHost (p.convertTo0to1 ((float) band));
}

//==============================================================================
void Panel::buildKnobs()
{
    // A neutral strip until bindBand gives the knobs the band's own. Both are installed with
    // knobFrames, so all strips need the same number of frames.
    const auto white = BandArtwork::upperKnob (BandArtwork::whiteKnob);

    for (int k = 0; k < numKnobs; ++k)
    {
        const auto id = ParameterIDs::ofBand (currentBand, envelopeParams[(size_t) k]);

        auto* knob = knobs.add (new Knob (&parameters, id));
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, getWidth() / 7, 30);
        knob->setImage (white, knobFrames);
        addAndMakeVisible (knob);

        auto* box = valueBoxes.add (new zov::APVTSValueBox (&parameters, id));
        box->backgroundImage.setImage (BandArtwork::knobInputBox(), juce::RectanglePlacement::stretchToFit);
        box->setFont (myriadRegularFont.withHeight (12.0f));
        addAndMakeVisible (box);

        auto* title = knobTitles.add (new juce::Label (juce::String(), knobTitleTexts[k]));
        title->setFont (myriadBoldFont);
        title->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (title);
    }
}

void Panel::buildSelectors()
{
    addItems (modeSelector, dynamicsModes);
    modeSelector.setJustificationType (juce::Justification::centred);
    // A starting selection, set silently so that building the panel writes no parameter; bindBand
    // replaces it with the band's real mode.
    modeSelector.setSelectedId (dynamicsModes.first, juce::dontSendNotification);
    modeSelector.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (modeSelector);

    rmsSlider.setNumDecimalPlacesToDisplay (1);
    // Typed text goes through the plug-in's own millisecond parser in place of the slider's
    // default number parsing.
    rmsSlider.valueFromTextFunction = [] (const juce::String& text) { return (double) millisecondsTextToValue (text); };
    rmsSlider.setSliderStyle (juce::Slider::LinearBarVertical);
    rmsSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 50);
    // Box, outline, track and thumb colours have zero alpha, so the slider shows its text over the
    // picture that paint draws behind it.
    rmsSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    rmsSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    rmsSlider.setColour (juce::Slider::trackColourId, juce::Colour (0x00ffffff));
    rmsSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0x00ffffff));
    addAndMakeVisible (rmsSlider);
    rmsLabel.setText ("RMS", juce::dontSendNotification);
    rmsLabel.setJustificationType (juce::Justification::centred);
    // Attaching with false places the label above the control and makes it follow when the control
    // moves, which is why the layout methods never position it.
    rmsLabel.attachToComponent (&rmsSlider, false);
    addAndMakeVisible (rmsLabel);

    addItems (sourceSelector, detectorSources);
    sourceSelector.setJustificationType (juce::Justification::centred);
    sourceSelector.setSelectedId (detectorSources.first, juce::dontSendNotification);
    sourceSelector.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (sourceSelector);
    sourceLabel.setText ("SOURCE", juce::dontSendNotification);
    sourceLabel.setJustificationType (juce::Justification::centred);
    sourceLabel.attachToComponent (&sourceSelector, false);
    sourceLabel.setFont (myriadRegularFont.withHeight (14.0f));
    addAndMakeVisible (sourceLabel);
}

void Panel::buildButtons()
{
    // The order of buttonParams must agree with toggleTitleTexts and with the bypassToggle and
    // muteToggle indices used elsewhere.
    for (int t = 0; t < (int) buttonParams.size(); ++t)
    {
        const auto id = ParameterIDs::ofBand (currentBand, buttonParams[(size_t) t]);
        auto* toggle = bandToggles.add (new Toggle (&parameters, id));
        toggle->onImage = BandArtwork::buttonOn (currentBand);
        toggle->offImage = BandArtwork::buttonOff (currentBand);
        toggle->setClickingTogglesState (true);
        addAndMakeVisible (toggle);

        auto* label = bandToggleLabels.add (new juce::Label());
        setUpOverlayLabel (*label, toggleTitleTexts[t], dinFont.withHeight (14.0f));
        label->setColour (juce::Label::textColourId, toggle->getToggleState() ? litLabel : unlitLabel);
        addAndMakeVisible (label);
    }

    setButtonImages (soloButton, BandArtwork::buttonOff (currentBand), BandArtwork::buttonOn (currentBand), true);
    soloButton.setClickingTogglesState (true);
    addAndMakeVisible (soloButton);
    setUpOverlayLabel (soloLabel, "SOLO", dinFont.withHeight (14.0f));
    addAndMakeVisible (soloLabel);

    // Read once here so that an editor opened while a band is soloed shows it without waiting for
    // the parameter to change.
    const auto soloed = soloBand() != Bands::none;
    soloButton.setToggleState (soloed, juce::dontSendNotification);
    soloLabel.setColour (juce::Label::textColourId, soloed ? litLabel : unlitLabel);

    // The hover artwork goes into the down slot, so it appears while the button is pressed or on,
    // not when the mouse is merely over it.
    setButtonImages (keyListenButton, keyListenImage, BandArtwork::keyListenHover (currentBand), true);
    keyListenButton.setClickingTogglesState (true);
    addAndMakeVisible (keyListenButton);
    keyListenLabel.setText ("KEY LISTEN", juce::dontSendNotification);
    keyListenLabel.setFont (myriadRegularFont.withHeight (12.0f));
    keyListenLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (keyListenLabel);

    setButtonImages (resetButton, BandArtwork::buttonOff (currentBand), BandArtwork::buttonOn (currentBand), false);
    resetButton.setClickingTogglesState (false);
    resetButton.setTooltip ("Reset Frequencies of All Bands");
    addAndMakeVisible (resetButton);
    setUpOverlayLabel (resetLabel, "R", myriadRegularFont.withHeight (14.0f));
    addAndMakeVisible (resetLabel);

    setButtonImages (punchButton, BandArtwork::powerOff (currentBand), BandArtwork::powerOn (currentBand), true);
    punchButton.setClickingTogglesState (true);
    addAndMakeVisible (punchButton);
}

// The handlers are stored as callable members and the controls call them through small lambdas, so
// one handler can also call another, as onKeyListenClicked does. They read currentBand and
// bandTree when invoked, so they follow the displayed band without being reinstalled.
void Panel::installActions()
{
    onDynamicsModeChanged = [this]
    {
        // The selector reports 0 when nothing is selected; the range check keeps such an id out of
        // the parameter.
        if (const auto id = modeSelector.getSelectedId(); dynamicsModes.contains (id))
        {
            auto& p = bandParameter (currentBand, ParameterIDs::dynamicsMode);
            p.setValueNotifyingHost (p.convertTo0to1 ((float) id));
        }
    };

    onDetectorSourceChanged = [this]
    {
        if (const auto id = sourceSelector.getSelectedId(); detectorSources.contains (id))
            bandTree.setProperty (detectorSourceIdt, id, nullptr);
    };

    onSoloClicked = [this]
    {
        // Key listen itself is cleared by the processor's reaction to the new solo band.
        if (keyListenButton.getToggleState())
            keyListenButton.setToggleState (false, juce::dontSendNotification);

        // The click has already flipped the toggle when this runs, so the state read is the new
        // one: switching on while band 2 is shown writes 2, switching off writes Bands::none.
        writeSoloBand (soloButton.getToggleState() ? currentBand : Bands::none);
    };

    onKeyListenClicked = [this]
    {
        if (keyListenButton.getToggleState())
        {
            // Remembered before the button is cleared below, so that leaving key listen can bring
            // the solo back. This handler clears the button alone and does not write the solo
            // parameter itself.
            soloWasOn = soloButton.getToggleState();

            if (soloWasOn)
                soloButton.setToggleState (false, juce::dontSendNotification);

            // The change returns through valueTreePropertyChanged to showKeyListenBand, which
            // disables bypass and mute.
            rootTree.setProperty (keyListenBandIdt, currentBand, nullptr);
        }
        else
        {
            if (soloWasOn)
            {
                // A silent toggle does not fire onClick, hence the explicit call after it. That
                // call writes currentBand, so the solo returns on the band shown now, even if
                // another one was displayed when key listen began.
                soloButton.setToggleState (true, juce::dontSendNotification);
                onSoloClicked();
            }

            rootTree.setProperty (keyListenBandIdt, Bands::none, nullptr);
        }
    };

    onResetFrequenciesClicked = [this]
    {
        // Moving down from the bottom and up from the top keeps every write strictly
        // between its neighbours, so the processor takes each one.
        CutoffSet cutoffs (parameters);
        // std::copy does not check its target, so initCutoffs must not hold more values than
        // Frequencies.
        CutoffSet::Frequencies defaults {};
        std::copy (initCutoffs.begin(), initCutoffs.end(), defaults.begin());

        // Take two cutoffs going from 100 and 200 Hz up to 300 and 400 Hz: 400 has to be written
        // first, since 300 would pass the neighbour still at 200. On the way back down, 100 goes
        // first.
        for (auto k : CutoffSet::writeOrder (cutoffs.frequencies(), defaults))
        {
            auto& p = cutoffs.parameter (k);
            p.setValueNotifyingHost (p.convertTo0to1 (defaults[(size_t) k]));
        }
    };

    // Writes the property alone; the knob, its title and its value box are enabled or disabled
    // when the change arrives in valueTreePropertyChanged.
    onPunchClicked = [this] { bandTree.setProperty (punchEnabledIdt, punchButton.getToggleState(), nullptr); };

    modeSelector.onChange = [this] { onDynamicsModeChanged(); };
    sourceSelector.onChange = [this] { onDetectorSourceChanged(); };
    soloButton.onClick = [this] { onSoloClicked(); };
    keyListenButton.onClick = [this] { onKeyListenClicked(); };
    resetButton.onClick = [this] { onResetFrequenciesClicked(); };
    punchButton.onClick = [this] { onPunchClicked(); };
}

void Panel::followParameters()
{
    // Host automation arrives on the audio thread; the 60 Hz callback tick brings it to
    // the message thread.
    parameterFollowers.add (parameters, ParameterIDs::soloBand, [this] (float v) { showSoloBand ((int) v); }, nullptr);

    // All bands are followed from the start, each callback holding its own b. showDynamicsMode
    // drops those not on display, so switching bands needs no new registration.
    for (int b = 0; b < Bands::count; ++b)
        parameterFollowers.add (parameters, ParameterIDs::ofBand (b, ParameterIDs::dynamicsMode),
                                [this, b] (float v) { showDynamicsMode (b, (int) v); }, nullptr);
}

//==============================================================================
void Panel::showSoloBand (int band)
{
    // Lit for a solo on any band, not just the displayed one. Without dontSendNotification an
    // automated change could run the click handler and write the parameter again.
    soloButton.setToggleState (band != Bands::none, juce::dontSendNotification);
}

void Panel::showDynamicsMode (int band, int mode)
{
    if (band == currentBand)
        modeSelector.setSelectedId (mode, juce::dontSendNotification);
}

// Keeps the button and the three controls at index punchKnob in step; bindBand and the tree
// listener both come through here.
void Panel::showPunchEnabled (bool enabled)
{
    punchButton.setToggleState (enabled, juce::dontSendNotification);
    knobs[punchKnob]->setEnabled (enabled);
    knobTitles[punchKnob]->setEnabled (enabled);
    valueBoxes[punchKnob]->setEnabled (enabled);
}

void Panel::showKeyListenBand (int band)
{
    const auto listening = band != Bands::none;
    keyListenButton.setToggleState (listening, juce::dontSendNotification);

    // A key-listened band cannot be bypassed or muted from here.
    for (auto* c : std::initializer_list<juce::Component*> { bandToggles[bypassToggle], bandToggles[muteToggle],
                                                             bandToggleLabels[bypassToggle], bandToggleLabels[muteToggle] })
        c->setEnabled (! listening);
}

void Panel::bindBand (int index)
{
    // An index outside the bands is clamped. currentBand and bandTree switch before anything else
    // because the writes further down can call back into this panel, where the handlers and the
    // tree comparisons rely on them.
    const auto i = Bands::clampIndex (index);
    currentBand = i;
    bandTree = rootTree.getChildWithName (bandsIdt).getChild (i);
    const auto knobStrip = BandArtwork::upperKnob (i);
    const auto buttonOff = BandArtwork::buttonOff (i), buttonOn = BandArtwork::buttonOn (i);

    for (int k = 0; k < numKnobs; ++k)
    {
        const auto id = ParameterIDs::ofBand (i, envelopeParams[(size_t) k]);
        knobs[k]->setParameter (id);
        valueBoxes[k]->setParameter (id);
        knobs[k]->setImage (knobStrip, knobFrames);
    }

    for (int t = 0; t < bandToggles.size(); ++t)
    {
        // The images are plain fields, so assigning them does not redraw the toggle; the repaint
        // below does.
        bandToggles[t]->setParameter (ParameterIDs::ofBand (i, buttonParams[(size_t) t]));
        bandToggles[t]->onImage = buttonOn;
        bandToggles[t]->offImage = buttonOff;
        bandToggles[t]->repaint();
    }

    // An active solo or key listen moves with the displayed band when the user picks
    // another one; the first binding (the editor opening) only shows the state. The
    // model decides, not the buttons, which may not have caught up with automation yet.
    const auto bandChanged = boundBand != Bands::none && boundBand != i;
    // With band 1 bound and soloed, picking band 3 makes bandChanged true and moves the solo to 3.
    // Rebinding the same band leaves both values alone.
    boundBand = i;

    if (bandChanged && soloBand() != Bands::none)
        writeSoloBand (i);

    if (bandChanged && (int) rootTree[keyListenBandIdt] != Bands::none)
        rootTree.setProperty (keyListenBandIdt, i, nullptr);

    // Read after the moves above. A missing property reads as 0, which leaves the selector with
    // nothing selected.
    sourceSelector.setSelectedId ((int) bandTree[detectorSourceIdt], juce::dontSendNotification);
    auto& mode = bandParameter (i, ParameterIDs::dynamicsMode);
    modeSelector.setSelectedId ((int) mode.convertFrom0to1 (mode.getValue()), juce::dontSendNotification);
    rmsSlider.setNewProperty (bandTree, rmsWindowIdt);

    // These come after the possible writes, so they show the moved solo and key listen. They are
    // also needed when nothing was written, since then no callback would refresh the controls.
    showPunchEnabled ((bool) bandTree[punchEnabledIdt]);
    showKeyListenBand ((int) rootTree[keyListenBandIdt]);
    showSoloBand (soloBand());

    setButtonImages (punchButton, BandArtwork::powerOff (i), BandArtwork::powerOn (i), true);
    setButtonImages (keyListenButton, keyListenImage, BandArtwork::keyListenHover (i), true);
    setButtonImages (soloButton, buttonOff, buttonOn, true);
    setButtonImages (resetButton, buttonOff, buttonOn, true);
    repaint();
}

// Comparing trees tests for the same underlying node, not equal content. A punch or source change
// on another band's subtree therefore fails the bandTree test and is ignored; bindBand reads it
// when that band is selected. The side-chain flag only enables or disables the last source item
// and leaves the current selection as it is.
void Panel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == currentBandIndexIdt && tree == rootTree)
        bindBand ((int) tree[property]);
    else if (property == keyListenBandIdt && tree == rootTree)
        showKeyListenBand ((int) tree[property]);
    else if (property == sidechainAvailableIdt && tree == rootTree)
        sourceSelector.setItemEnabled (detectorSources.last(), (bool) tree[property]);
    else if (property == punchEnabledIdt && tree == bandTree)
        showPunchEnabled ((bool) tree[property]);
    else if (property == detectorSourceIdt && tree == bandTree)
        sourceSelector.setSelectedId ((int) tree[property], juce::dontSendNotification);
}

//==============================================================================
void Panel::paint (juce::Graphics& g)
{
    const std::pair<const juce::Image*, const juce::Component*> boxes[] {
        { &sourceBoxImage, &sourceSelector }, { &modeBoxImage, &modeSelector }, { &rmsBoxImage, &rmsSlider }
    };

    // A parent paints before its children, so these pictures end up behind the transparent
    // controls. They are drawn at their own size, which is why resized scales them to the controls
    // first.
    for (const auto& [image, control] : boxes)
        if (image->isValid())
            g.drawImageAt (*image, control->getX(), control->getY());
}

void Panel::layOutKnobs()
{
    const auto W = getWidth(), H = getHeight();
    // All four scale with the width, which keeps the knobs square whatever the height. At a width
    // of 690, m is 30, L 170, G 66 and S 140.
    const auto m = 15.0 / 345.0 * W, L = 85.0 / 345.0 * W, G = 33.0 / 345.0 * W, S = 70.0 / 345.0 * W;

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = *knobs[k];
        const auto large = k < punchKnob;
        const auto size = large ? L : S;

        if (large)
            knob.setBounds ((int) (k * (L + G) + m), part (35.0 / 635.0, H), (int) L, (int) L);
        else
            knob.setBounds (k == punchKnob ? (int) m : (int) ((k - punchKnob) * (0.4 * G + S) + 5.0 + m),
                            part (300.0 / 635.0, H), (int) S, (int) S);

        const auto cx = centreX (knob);
        // Title and value box are derived from the knob's final integer bounds, so they stay
        // centred on it after truncation. The title is a quarter wider than the knob to leave room
        // for longer words.
        knobTitles[k]->setBounds ((int) (cx - 1.25 * size / 2.0), knob.getY() - 20, (int) (1.25 * size), 20);

        if (large)
            valueBoxes[k]->setBounds ((int) (cx - L / 2.0), knob.getBottom(), (int) L, 24);
        else
            valueBoxes[k]->setBounds (knob.getX(), knob.getBottom(), (int) S, 22);
    }
}

// Reads the bounds of modeSelector, the first knob and the punch title, so those must be placed
// before this runs.
void Panel::layOutButtons()
{
    const auto W = getWidth(), H = getHeight();
    const auto m = 15.0 / 345.0 * W;

    resetButton.setBounds (centreX (*knobs[0]) - 20, modeSelector.getY() + modeSelector.getHeight() / 2 - 30, 40, 40);
    resetLabel.setBounds (resetButton.getBounds());

    rmsSlider.setBounds ((int) m, part (465.0 / 635.0, H), part (90.0 / 345.0, W), part (40.0 / 635.0, H));
    // The lower controls are chained from left to right: at a width of 345 the RMS box spans 15 to
    // 105, the source box 120 to 240 and the key listen button 255 to 345.
    sourceSelector.setBounds ((int) (rmsSlider.getRight() + 15.0 / 345.0 * W), rmsSlider.getY(),
                              part (120.0 / 345.0, W), rmsSlider.getHeight());

    const auto A = 45.0 / 345.0 * W;
    const auto& punchTitle = *knobTitles[punchKnob];
    // Stands directly on top of the punch title, centred on it.
    punchButton.setBounds ((int) (centreX (punchTitle) - A / 2.0), (int) (punchTitle.getY() - A), (int) A, (int) A);

    const auto D = part (80.0 / 345.0, W);
    const auto rowY = part (542.0 / 635.0, H);
    // Each button starts at the right edge of the one before, so truncation opens no gaps. At a
    // width of 345 they start at 92, 172 and 252 and end at 332.
    auto x = part (92.0 / 345.0, W);

    // Mute, bypass and SOLO in a row, each label over its button.
    const std::pair<juce::Component*, juce::Label*> row[] { { bandToggles[muteToggle], bandToggleLabels[muteToggle] },
                                                            { bandToggles[bypassToggle], bandToggleLabels[bypassToggle] },
                                                            { &soloButton, &soloLabel } };
    for (auto [button, label] : row)
    {
        button->setBounds (x, rowY, D, D);
        label->setBounds (button->getBounds().translated (0, 3));
        x = button->getRight();
    }

    keyListenButton.setBounds ((int) (sourceSelector.getRight() + 15.0 / 345.0 * W), rmsSlider.getY(),
                               rmsSlider.getWidth(), rmsSlider.getHeight());
    // The label takes 80 percent of the button and half of the remainder on each side centres it,
    // with one extra pixel downwards.
    const auto lw = (int) (0.8 * keyListenButton.getWidth()), lh = (int) (0.8 * keyListenButton.getHeight());
    keyListenLabel.setBounds (keyListenButton.getX() + (keyListenButton.getWidth() - lw) / 2,
                              keyListenButton.getY() + (keyListenButton.getHeight() - lh) / 2 + 1, lw, lh);

    const auto B = part (60.0 / 345.0, W);
    bandDisplay.setSize (B, B);
    // Placed from the mute button's left edge: at a width of 345 it starts at 92 - 65 = 27 and
    // ends at 87, five pixels short of that button.
    bandDisplay.setBounds ((int) (bandToggles[muteToggle]->getX() - (60.0 / 345.0 * W + 5.0)),
                           (int) (542.0 / 635.0 * H + 8.0), B, B);
}

void Panel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto m = 15.0 / 345.0 * W;

    // The order matters: the mode box and knobs come first because the buttons are placed from
    // them, and the pictures last because they need the final control sizes. The x formula fixes
    // the right edge one margin from the panel's side: at a width of 345, 330 - 189.75 gives 140.
    modeSelector.setBounds ((int) (315.0 / 345.0 * W + m - 0.55 * W), part (175.0 / 635.0, H),
                            part (0.55, W), part (45.0 / 635.0, H));
    layOutKnobs();
    layOutButtons();

    // From the originals each time, so repeated resizes do not blur the boxes.
    sourceBoxImage = rescaledTo (originalSourceBox, sourceSelector);
    modeBoxImage = rescaledTo (originalModeBox, modeSelector);
    rmsBoxImage = rescaledTo (originalRmsBox, rmsSlider);
}
