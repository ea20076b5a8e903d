/*
 * Carries finished spectrum paths from the analysers to the line drawer. A timer tick looks for
 * waiting paths or a changed shown flag, raises newPaths and asks for a paint; the paint consumes
 * that flag, takes the newest path of each shown analyser and publishes the set. The two steps
 * signal through atomic flags because they may run on different threads.
 */
namespace zov
{
SpectrumAnalyzerRenderer::SpectrumAnalyzerRenderer()
{
    setName ("Spectrum Analyzer Renderer");
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (lineDrawer);

    timerAction.function = [this] { refresh(); };
    timerAction.interval = refreshIntervalMs;
    timerAction.start();
}

SpectrumAnalyzerRenderer::~SpectrumAnalyzerRenderer()
{
    leaveRenderer();
    timerAction.stop();

    // The analysers outlive the renderer, so their workers are told to stop building paths for it.
    for (auto* analyser : analysers)
        analyser->processing.computePaths = false;
}

void SpectrumAnalyzerRenderer::addAnalyser (SpectrumAnalyzer& analyser, juce::Colour colour)
{
    analysers.push_back (&analyser);
    colours.add (new juce::Colour (colour));
    // Filled together with analysers and colours, because the three are paired by index.
    lastShown.push_back (analyser.shown.load());
    analyser.setBounds (getLocalBounds());
    analyser.processing.computePaths = true;
}

juce::Path SpectrumAnalyzerRenderer::getPathFor (SpectrumAnalyzer& analyser, juce::Rectangle<int> area)
{
    // True from setBounds means the area was new, so no path fits it yet. A too low area skips the
    // call and leaves the bounds alone.
    if (area.getHeight() >= minimumDrawHeight && ! analyser.processing.setBounds (area))
        return analyser.processing.takeLatestPath();

    return {};
}

void SpectrumAnalyzerRenderer::cachedResized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto drawnWidth = juce::jmax (0, getOpenGLBounds().getWidth());

    for (auto* analyser : analysers)
    {
        analyser->setBounds (0, 0, width, height);
        analyser->processing.setBounds (analyser->processing.getBounds().withWidth (drawnWidth));
        analyser->processing.reset();
    }

    lineDrawer.setBounds (0, 0, width, height);
    lineDrawer.clearPaths();
}

void SpectrumAnalyzerRenderer::cachedImagePaint (juce::Graphics&, juce::Rectangle<int> area)
{
    const auto width = juce::jmax (area.getWidth(), 0);

    for (auto* analyser : analysers)
        analyser->processing.setBounds (analyser->processing.getBounds().withWidth (width));

    if (! newPaths.exchange (false))
        return;

    const auto pathsWaiting = std::any_of (analysers.begin(), analysers.end(),
                                           [] (auto* a) { return a->processing.hasPathsWaiting(); });

    // Done before the early return below, so hiding an analyser clears its curve even when no path
    // waits.
    if (clearRequested.exchange (false))
        lineDrawer.clearPaths();

    if (! pathsWaiting)
        return;

    for (size_t k = 0; k < analysers.size(); ++k)
    {
        auto& analyser = *analysers[k];

        if (! analyser.shown.load())
            continue;

        // An analyser with nothing new still takes part, as takeLatestPath repeats its last path.
        lineDrawer.pushPath (RenderedPath (getPathFor (analyser, area), spectrumPrimitive, 0,
                                           *colours[(int) k], spectrumLineWidth, spectrumTolerance));
    }

    lineDrawer.publishPaths();
}

void SpectrumAnalyzerRenderer::refresh()
{
    auto pathsWaiting = false;

    for (size_t k = 0; k < analysers.size(); ++k)
    {
        const auto shown = analysers[k]->shown.load();

        if (shown != lastShown[k])
        {
            lastShown[k] = shown;
            clearRequested = true;
        }

        pathsWaiting = pathsWaiting || (shown && analysers[k]->processing.hasPathsWaiting());
    }

    if (pathsWaiting || clearRequested.load())
    {
        newPaths = true;
        signalPaint (false);
    }
}
} // namespace zov
