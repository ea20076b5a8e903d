/*
 * Turns the key-listen state into one response curve or none. The tree listener stores the state
 * in atomics, and getBandToDraw() reduces it to a single band number for both the timer's check
 * and the paint pass. The paint pass records its choice in drawnBand, which the next check
 * compares with the current one.
 */
#include "QbxFilterPlotter.h"

QbxFilterPlotter::QbxFilterPlotter (juce::ValueTree rootTreeToUse)
    : rootTree (rootTreeToUse)
{
    plotter.disableOwnPaths();
    // The editor lays the plot over the band interface, so clicks have to pass through it.
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
    addAsListenerToTree (rootTree);
    startTimer (changeCheckIntervalMs);
}

QbxFilterPlotter::~QbxFilterPlotter()
{
    // Leaving the renderer comes first, because its thread may be running cachedImagePaint() on
    // these members.
    leaveRenderer();
    stopTimer();
    clearValueTreesAsListener();
}

void QbxFilterPlotter::addBand (DynamicFilter* band)
{
    jassert (band != nullptr);
    // The span comes from counting before and after: if the plotter holds 4 filters and the band
    // registers 4 more, it is { 4, 8 }.
    const auto first = plotter.getNumFilters();
    bands.push_back (band);
    band->addToFilterPlotter (plotter);
    bandFilters.push_back ({ first, plotter.getNumFilters() });
}

int QbxFilterPlotter::getBandToDraw() const noexcept
{
    if (! keyListening.load())
        return Bands::none;

    // The render thread reads this: a band index outside the list draws nothing.
    const auto band = currentBand.load();
    return band >= 0 && band < (int) bands.size() ? band : Bands::none;
}

void QbxFilterPlotter::checkForChanges()
{
    const auto band = getBandToDraw();
    auto changed = band != drawnBand.load();

    if (band != Bands::none)
    {
        const auto span = bandFilters[(size_t) band];
        // The call stands left of the || so that it runs even when the band has changed; the other
        // way round it would be skipped.
        changed = plotter.takeResponseChanges (span.first, span.end) || changed;
    }

    if (changed)
        signalPaint (true);
}

void QbxFilterPlotter::cachedImagePaint (juce::Graphics&, juce::Rectangle<int>)
{
    lineDrawer.clearPaths();
    plotter.setPixelWidth (getClipperBounds().getWidth());
    plotter.resetMagnitudes();

    const auto band = getBandToDraw();

    if (band != Bands::none)
    {
        bands[(size_t) band]->getFrequencyResponse (plotter);
        lineDrawer.pushPath (zov::RenderedPath (plotter.createPath(), lineColour));
        plotter.resetMagnitudes();
    }

    drawnBand.store (band);
    lineDrawer.publishPaths();
}

void QbxFilterPlotter::cachedResized()
{
    plotter.setBounds (getBounds());
    lineDrawer.setBounds (getBounds());
}

void QbxFilterPlotter::addedToComponentAndRenderer (juce::Component* parentComponent, zov::OpenGLMasterRenderer* masterRenderer)
{
    plotter.addCachedAndMakeVisible (parentComponent, masterRenderer, true);
    lineDrawer.addCachedAndMakeVisible (parentComponent, masterRenderer, true);
}

void QbxFilterPlotter::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == currentBandIndexIdt)
    {
        currentBand.store ((int) tree.getProperty (property));
    }
    else if (property == keyListenBandIdt)
    {
        keyListenBand = (int) tree.getProperty (property);
        keyListening.store (keyListenBand != Bands::none);
    }
}
