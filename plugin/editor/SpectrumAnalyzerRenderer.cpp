/*
 * Paints the input and output spectra into a cached image. A timer polls both analysers and
 * requests a repaint when either has a new picture, while the tree listener keeps the flag that
 * selects the output colour. The analysers are held by plain pointer, so they must outlive this
 * component.
 */
#include "SpectrumAnalyzerRenderer.h"

SpectrumAnalyzerRenderer::SpectrumAnalyzerRenderer (juce::ValueTree rootTree, SpectrumAnalyzer& input, SpectrumAnalyzer& output)
    : inputAnalyser (&input),
      outputAnalyser (&output)
{
    addAsListenerToTree (rootTree);
    setOpaque (true);
    startTimer (repaintIntervalMs);
}

SpectrumAnalyzerRenderer::~SpectrumAnalyzerRenderer()
{
    leaveRenderer();
    clearValueTreesAsListener();
    stopTimer();
}

void SpectrumAnalyzerRenderer::timerCallback()
{
    if (inputAnalyser->hasNewPicture() || outputAnalyser->hasNewPicture())
        signalPaint (true);
}

void SpectrumAnalyzerRenderer::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Opaque: whatever the spectra leave uncovered must be painted here too.
    g.setColour (backgroundColour);
    g.fillRect (area);

    inputAnalyser->paintExternal (g, area, inputColour, true);
    outputAnalyser->paintExternal (g, area, getOutputColour(), false);
}

void SpectrumAnalyzerRenderer::cachedResized()
{
    // Each analyser's gradient spans the analyser's own component.
    const juce::Rectangle<int> area (getWidth(), getHeight());
    outputAnalyser->setBounds (area);
    inputAnalyser->setBounds (area);
}

void SpectrumAnalyzerRenderer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != keyListenBandIdt)
        return;

    // The exchange below returns the previous state, so moving straight from one key-listened band
    // to another asks for no repaint. The flag is atomic because painting may read it on another
    // thread.
    const auto keyListening = (int) tree.getProperty (property) != Bands::none;

    // The output's colour tells whether a band is key-listened.
    if (isKeyListening.exchange (keyListening) != keyListening)
        signalPaint (true);
}
