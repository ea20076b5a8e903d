/*
 * Assembles the plug-in window and keeps it in step with the model. The constructor builds the
 * children and registers callbacks on the root tree and on the cutoff parameters. From then on
 * changes drive the view: the displayed band picks the meter's tap, key listening swaps the cutoff
 * value boxes for the source panel, and a cutoff change moves the boxes. editorResized() takes its
 * rectangles from EditorLayout, and the value boxes' places also depend on the parameters' current
 * values.
 */
#include "PluginEditor.h"

#include "PluginProcessor.h"
#include "QbxToolbarSetup.h"

#include <BinaryData.h>

namespace
{
// Pictures come through JUCE's image cache, so asking again for the same data while it is cached
// returns the same pixels instead of decoding them once more.
juce::Image embeddedImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The embedded pictures, in the order of images.
enum ImageIndex
{
    backgroundImage,
    logoImage,
    faderThumbImage,
    bandMeterStrip,
    clipLightStrip
};

} // namespace

//==============================================================================
QuillonAudioProcessorEditor::DefaultLookAndFeel::DefaultLookAndFeel()
    : look (myriadRegularFont.get().getTypefacePtr())
{
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

// The destructor's body runs before the look member is destroyed, so JUCE has dropped its pointer
// by then. Passing nullptr brings back JUCE's built-in look.
QuillonAudioProcessorEditor::DefaultLookAndFeel::~DefaultLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
template <typename Cached>
void QuillonAudioProcessorEditor::addCachedChild (Cached& child)
{
    child.addCachedAndMakeVisible (&masterComponent, this, true);
    child.popUpDisplay = popUpDisplayManager.display.get();
    // Repeated for each child, since one added later could otherwise end up in front of the
    // pop-up.
    popUpDisplayManager.display->toFrontCached();
}

//==============================================================================
QuillonAudioProcessorEditor::QuillonAudioProcessorEditor (QuillonAudioProcessor& p, juce::AudioProcessorValueTreeState& store,
                                                          juce::ValueTree& root, std::vector<zov::SignalTap<float>*> bandTaps)
    : zov::Editor (p),
      defaultLookAndFeel (holdSharedResource<DefaultLookAndFeel>()),
      tooltipWindow (holdSharedResource<juce::TooltipWindow>()),
      processor (p),
      parameters (store),
      rootTree (root),
      bandPanel (store, root),
      sourcePanel (store, root),
      filterPlotter (root),
      analyserView (rootTree, p.inputAnalyser, p.outputAnalyser),
      bandInterface (store, rootTree, bandTaps),
      inputGainControl (p.inputGainProcessor, store, ParameterIDs::inputGain, this),
      outputGainControl (p.outputGainProcessor, store, ParameterIDs::outputGain, this),
      limiterSelector (root, p.outputPeakTap),
      settings (p.settings),
      toolbar (store, p.settings, productTitle, {}, true)
{
    background.setInterceptsMouseClicks (false, false);
    background.setImagePlacement (juce::RectanglePlacement::stretchToFit);

    // A picture inserted here needs its enumerator at the same position in ImageIndex, or the
    // later indices pick the wrong pictures.
    images = { embeddedImage (BinaryData::Qbx_Background_png, BinaryData::Qbx_Background_pngSize),
               embeddedImage (BinaryData::ZOV_Qbx_Logo_png, BinaryData::ZOV_Qbx_Logo_pngSize),
               embeddedImage (BinaryData::Slider_Cropped_png, BinaryData::Slider_Cropped_pngSize),
               embeddedImage (BinaryData::Meter_Right_Cropped_png, BinaryData::Meter_Right_Cropped_pngSize),
               embeddedImage (BinaryData::Indicator_light_png, BinaryData::Indicator_light_pngSize) };

    background.setImage (images[backgroundImage]);
    addCachedChild (background);

    // The displays are added in cutoffNames order, and setCutoffValueBoxPositions() relies on that
    // to pair display i with name i.
    for (const auto& id : cutoffNames)
        masterComponent.addAndMakeVisible (cutoffDisplays.add (std::make_unique<CutoffDisplay> (parameters, id)));

    masterComponent.addAndMakeVisible (bandPanel);
    masterComponent.addAndMakeVisible (sourcePanel);
    // The band area's layers, back to front. The analyser view and the glass draw
    // through the OpenGL renderer too, so the response line stays in front of them.
    addCachedChild (analyserBackdrop);
    analyserView.setOpaque (true);
    addCachedChild (analyserView);
    spectrumGlass.setInterceptsMouseClicks (false, false);
    addCachedChild (spectrumGlass);
    masterComponent.addAndMakeVisible (bandInterface);
    masterComponent.addAndMakeVisible (limiterSelector);
    setUpResponsePlot();

    logo.logoImage = images[logoImage];
    masterComponent.addAndMakeVisible (logo);

    setUpGainControl (inputGainControl);
    setUpGainControl (outputGainControl);

    // currentBand is still 0 here, so the meter gets the first band's tap before it is made
    // visible.
    onCurrentBandChanged (currentBand);
    bandMeter.painter.setStrip (images[bandMeterStrip], filmStripFrames);
    masterComponent.addAndMakeVisible (bandMeter);
    treeCallbacks.add<int> (rootTree, currentBandIndexIdt, [this] (int band) { onCurrentBandChanged (band); });

    QbxToolbarSetup::setArtwork (toolbar);
    toolbar.windowContext = &windowContext;
    toolbar.editor = this;
    toolbar.zoomOffset = 0;
    setupToolbar();
    masterComponent.addAndMakeVisible (toolbar);

    tooltipWindow.setMillisecondsBeforeTipAppears (tooltipDelayMs);
    setResizable (false, false);

    for (const auto& id : cutoffNames)
        parameterCallbacks.add (parameters, id, [this] (float v) { onCutoffChanged (v); }, {});

    windowContext.attachTo (*this);
    showBlackPane();
    setBaseSize (EditorLayout::baseWidth(), EditorLayout::baseHeight());

    minimumFrameIntervalMs = SpectrumAnalyzerRenderer::repaintIntervalMs;
    if (! repaintAction.isTimerRunning())
        repaintAction.start();

    // "SCALE" is a percentage; one outside the zoom menu's range opens at 100 %.
    applyScaleOnceShown ((float) (zov::ZoomLevels::storedPercent (settings) * 0.01));

    // While resizeBlocked is set, onKeyListenBandChanged() skips the layout. It is cleared before
    // the key-listen callback is registered, so a change reported there goes on to resized().
    resizeBlocked = false;
    treeCallbacks.add<int> (rootTree, keyListenBandIdt, [this] (int band) { onKeyListenBandChanged (band); });
}

QuillonAudioProcessorEditor::~QuillonAudioProcessorEditor()
{
    // Runs in the destructor's body, while the editor's members still exist.
    tearDownEditor();
}

//==============================================================================
void QuillonAudioProcessorEditor::setUpGainControl (GainControl& control)
{
    // rescaled() leaves the stored picture as it was, so both gain controls start from the same
    // original. The casts drop any fraction of a pixel.
    const auto& thumb = images[faderThumbImage];
    control.fader.setThumbImage (thumb.rescaled ((int) ((float) thumb.getWidth() * sizeRatio),
                                                 (int) ((float) thumb.getHeight() * sizeRatio),
                                                 juce::Graphics::highResamplingQuality));
    control.setLeftOverageImage (images[clipLightStrip], 3);
    control.setRightOverageImage (images[clipLightStrip], 3);
    control.meterPosFn = customMeterPosFn;
    addCachedChild (control);
}

void QuillonAudioProcessorEditor::applyScaleOnceShown (float scale)
{
    // While the editor has a parent but no window peer, the action queues itself again with the
    // same scale, so this polls until the window exists. An editor without a parent gets its scale
    // on the first run.
    delayedActions.addAction (asyncScaleDelaySeconds, [this, scale]
    {
        // A host makes the editor inside its own component some time before it gives
        // that a window. Resizing before then would ask the host to resize a window it
        // has not made yet, on Linux even from the plug-in's own message thread.
        if (getParentComponent() != nullptr && getPeer() == nullptr)
            applyScaleOnceShown (scale);
        else
            setScaleFactor (scale);
    }, asyncScaleCheckMilliseconds);
}

void QuillonAudioProcessorEditor::setUpResponsePlot()
{
    addCachedChild (filterPlotter);

    // Every band's cutoffs and gains share the first cutoff's and the first band's ranges.
    filterPlotter.plotter.frequencyRange = parameters.getParameterRange (cutoffNames.front());
    filterPlotter.plotter.gainRange = parameters.getParameterRange (ParameterIDs::ofBand (0, ParameterIDs::bandGain));

    // A band's position in the plot's list is the index the plot later looks it up by, so the loop
    // must run upwards from band 0 without gaps.
    for (int band = 0; band < numBands; ++band)
        filterPlotter.addBand (processor.bands[band]);
}

void QuillonAudioProcessorEditor::setupToolbar()
{
    QbxToolbarSetup::connect (toolbar, processor);
}

//==============================================================================
void QuillonAudioProcessorEditor::onCurrentBandChanged (int band)
{
    // A damaged state must not index past the bands.
    currentBand = Bands::clampIndex (band);
    bandMeter.setTapToRead (processor.bands[currentBand]->getDetectorPeakTap());
}

void QuillonAudioProcessorEditor::onKeyListenBandChanged (int band)
{
    const auto keyListened = band != Bands::none;

    // The cutoff boxes and the source panel take turns: Bands::none shows the boxes and hides the
    // panel, and a key-listened band does the reverse.
    for (auto* display : cutoffDisplays)
        display->setVisible (! keyListened);

    sourcePanel.setVisible (keyListened);

    // editorResized() passes isKeyListening() to the layout, so switching needs a new layout pass
    // even though the window keeps its size.
    if (! resizeBlocked)
        resized();
}

// The value is ignored: a change of one cutoff places all the boxes again from their parameters'
// current values.
void QuillonAudioProcessorEditor::onCutoffChanged (float)
{
    setCutoffValueBoxPositions();
}

bool QuillonAudioProcessorEditor::isKeyListening() const
{
    // The tree is the source of truth here, not a copy in the editor. A tree without the property
    // counts as not key-listening.
    return (int) rootTree.getProperty (keyListenBandIdt, Bands::none) != Bands::none;
}

//==============================================================================
void QuillonAudioProcessorEditor::editorResized()
{
    const auto master = getMasterBounds();
    const auto parts = EditorLayout::compute (master, isKeyListening());

    background.setBounds (master);
    logo.logoArea = parts.logoPicture;
    logo.textOffsetY = EditorLayout::logoTextOffsetY;

    // These layers share one rectangle, so a horizontal position means the same place in the
    // spectra, the response line and the band controls.
    for (juce::Component* layer : std::initializer_list<juce::Component*> { &bandInterface, &analyserBackdrop, &analyserView,
                                                                            &filterPlotter, &spectrumGlass })
        layer->setBounds (parts.bandArea);

    limiterSelector.setBounds (parts.limiterSelector);

    bandPanel.setBounds (parts.bandPanel);
    sourcePanel.setBounds (parts.sourcePanel);
    // Has to come after the loop above, because the boxes are placed from bandInterface's bounds
    // and would otherwise follow the previous layout.
    setCutoffValueBoxPositions();

    inputGainControl.setBounds (parts.inputGainControl);
    outputGainControl.setBounds (parts.outputGainControl);
    logo.setBounds (parts.logo);
    toolbar.setBounds (parts.toolbar);
    bandMeter.setBounds (parts.bandMeter);
}

void QuillonAudioProcessorEditor::setCutoffValueBoxPositions()
{
    const auto bandArea = bandInterface.getBounds();

    for (int i = 0; i < cutoffDisplays.size(); ++i)
    {
        auto* parameter = parameters.getParameter (cutoffNames[(size_t) i]);
        // getValue() is the normalised position from 0 to 1, not a frequency. An ID the store does
        // not know gives a null parameter, and its box is placed as if the value were 0.
        const auto v = parameter != nullptr ? parameter->getValue() : 0.0f;
        cutoffDisplays[i]->setBounds (EditorLayout::cutoffDisplay (bandArea, v, getWidth()));
    }
}
