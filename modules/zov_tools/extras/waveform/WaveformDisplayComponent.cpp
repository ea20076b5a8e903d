/*
 * Carries track data to the screen in stages. The timer sets updatePending, a worker pass clears
 * it and builds one path per waveform, and painting takes the newest complete set, transforms it
 * and queues it on the line drawer. Paths cross from worker to painter only through pathSets. The
 * display registers with the worker last in its constructor and unregisters first in its
 * destructor, so a pass meets only a fully built display.
 */
namespace zov::WaveformDisplay
{
Display::Display (Recorder& recorderToShow, const PathMakerFactory& makePathMaker, int numPathSets)
    : CachedImageComponent (juce::String ("WaveformDisplay")),
      recorder (&recorderToShow),
      background (*this)
{
    for (int k = 0; k < recorder->tracks.size(); ++k)
        waveforms.add (new Waveform (*recorder->tracks.getUnchecked (k), makePathMaker != nullptr ? makePathMaker (k) : nullptr));

    // computePaths writes into these slots by index and never resizes them.
    workPaths.resize ((size_t) waveforms.size());
    pathSets.setCapacity (numPathSets);

    addChildComponent (background);
    addChildOpenGLSubRenderer (&background);
    background.setVisible (true);

    addChildComponent (lineDrawer);
    addChildOpenGLSubRenderer (&lineDrawer);
    lineDrawer.setVisible (true);

    timerAction.function = [this] { requestUpdate(); };
    timerAction.interval = updateIntervalMilliseconds;
    timerAction.start();

    WorkerMembership::registerInstance();
}

Display::~Display()
{
    // A running worker pass ends before anything it touches goes.
    WorkerMembership::unregisterInstance();
    leaveRenderer();
    timerAction.stop();

    // The recorder outlives the display, so its tracks must let go of the waveforms before those
    // are deleted.
    for (auto* waveform : waveforms)
        waveform->getTrack().removeListener (waveform);
}

void Display::ensureWorkerRunning()
{
    const juce::SharedResourcePointer<WorkerManager> manager;

    if (! manager->isThreadRunning())
        manager->startThread();
}

void Display::runThreadedAction()
{
    // Reads and clears in one step: several requests merge into one pass, and a request arriving
    // during computePaths is kept for the next.
    if (updatePending.exchange (false))
        computePaths();
}

void Display::computePaths()
{
    // With no free slot the pass ends before any data is processed, so it stays pending; the next
    // timer tick asks again.
    if (waveforms.isEmpty() || pathSets.getFreeSpace() <= 0)
        return;

    auto n = std::numeric_limits<int>::max();

    for (auto* waveform : waveforms)
        n = juce::jmin (n, waveform->getNumPending());

    for (int k = 0; k < waveforms.size(); ++k)
    {
        auto& waveform = *waveforms.getUnchecked (k);
        const juce::ScopedLock sl (waveform.getRingLock());
        waveform.process (n);
        workPaths[(size_t) k] = waveform.createPath();
    }

    // A copy is queued because moving workPaths itself would take away its slots.
    auto set = workPaths;
    pathSets.push (std::move (set));
    signalPaint (true);
}

void Display::cachedImagePaint (juce::Graphics&, juce::Rectangle<int> area)
{
    // Nothing new: the line drawer keeps showing its last paths.
    if (! pathSets.takeLatest (paintedPaths))
        return;

    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    for (int k = 0; k < waveforms.size() && k < (int) paintedPaths.size(); ++k)
    {
        auto& waveform = *waveforms.getUnchecked (k);
        const auto n = w * 0.5f;
        waveform.numPoints = n;

        if (! waveform.visible.load())
            continue;

        const auto scale = waveform.verticalScale.load();
        const auto position = waveform.verticalPosition.load();
        // Scaling works from y = 0, so the first term recentres the result: h = 100 and scale 0.5
        // shift it by 25. Position 0.5 adds nothing, and position 1 adds 50.
        const auto transform = juce::AffineTransform::scale (1.0f, scale)
                                   .translated (0.0f, (h - scale * h) / 2.0f + (2.0f * position - 1.0f) * h / 2.0f);

        if (waveform.showsCentreLine())
        {
            const auto r = area.toFloat().transformedBy (transform).getSmallestIntegerContainer();
            const auto ym = (float) (r.getY() + r.getHeight() / 2);
            const auto x0 = area.getX();
            const auto x1 = area.getRight();
            const auto step = std::abs (x1 - x0) / 5;

            // A triangle strip three pixels high across the area.
            juce::Path line;
            line.startNewSubPath ((float) x0, ym);

            for (int i = 0, x = x0; i < 5; ++i, x += step)
            {
                line.lineTo ((float) x, ym + 3.0f);
                line.lineTo ((float) (x + step), ym);
            }

            // Covers what the integer step leaves over: a width of 103 gives steps of 20 that end
            // at 100, and this point reaches 103.
            line.lineTo ((float) x1, ym + 3.0f);
            lineDrawer.pushPath (RenderedPath (std::move (line), triangleStrip, 0, juce::Colour (centreLineColour), pathWidth, pathTolerance));
        }

        // With no width, w / n below would be 0 / 0.
        if (n <= 0.0f)
            continue;

        auto path = paintedPaths[(size_t) k];
        // In a 400 x 100 area at the origin n is 200, so x = 200 lands on 400 and y = 1 lands 50
        // below the middle, before the waveform's own scale and position apply.
        path.applyTransform (juce::AffineTransform::scale (w / n, h / 2.0f)
                                 .translated ((float) area.getX(), (float) area.getY() + h / 2.0f)
                                 .followedBy (transform));
        lineDrawer.pushPath (RenderedPath (std::move (path), triangleStrip, 0, waveform.getColour(), pathWidth, pathTolerance));
    }

    lineDrawer.publishPaths();
}

void Display::cachedResized()
{
    const auto bounds = getLocalBounds();

    for (auto* waveform : waveforms)
        waveform->numPoints = (float) bounds.getWidth() * 0.5f;

    background.setBounds (bounds);
    lineDrawer.setBounds (bounds);
}

void Display::cachedNewOpenGLContextCreated()
{
    // Contexts can appear repeatedly; a worker that is already running is left as it is.
    delayedActions.addAction (workerStartDelaySeconds, [] { ensureWorkerRunning(); }, workerStartCheckMilliseconds);
}
} // namespace zov::WaveformDisplay
