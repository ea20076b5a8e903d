/*
 * Samples filter responses into shared point tables and turns them into paths on a worker thread.
 * The timer's checkForChanges() looks for changed responses and raises needsUpdate; the worker's
 * updatePaths() takes that request, sizes the tables, evaluates the filters, pushes the paths to
 * the sink and publishes them. The plot lock covers the filter list and a whole pass, while the
 * render size has its own lock.
 */
namespace zov
{
FilterResponsePlotter::FilterResponsePlotter()
    : gainFunction (&FilterResponsePlotter::mapGainToProportion),
      frequencyRange (makeLogarithmicRange (20.0f, 22000.0f)),
      magnitudes ((size_t) initialPointCount, 1.0),
      scratch ((size_t) initialPointCount, 1.0),
      frequencies ((size_t) initialPointCount, 0.0)
{
    // A second plot in the process slows the shared worker down to 20 passes a second.
    auto& worker = getManager();
    // Checked before this plot registers, so a size of 1 means that one other plot is already
    // there.
    if (worker.size() == 1)
        worker.setInterval (0.05);

    startTimer (50);
    registerInstance();
}

FilterResponsePlotter::~FilterResponsePlotter()
{
    // Leave the worker first: this waits for a running pass over this plot to end.
    unregisterInstance();
    stopTimer();
}

void FilterResponsePlotter::addFilter (FilterWithDrawableResponse* filter)
{
    const juce::ScopedLock sl (plotLock);
    filters.push_back (filter);
}

size_t FilterResponsePlotter::getNumFilters() const
{
    const juce::ScopedLock sl (plotLock);
    return filters.size();
}

void FilterResponsePlotter::setPathSink (PathSink* newSink)
{
    // The lock makes a swap wait for a running pass, so one pass pushes and publishes to the same
    // sink.
    const juce::ScopedLock sl (plotLock);
    sink.store (newSink);
}

void FilterResponsePlotter::setRenderSize (int width, int height)
{
    // A separate lock lets the drawing side report its size without waiting for a whole pass.
    const juce::SpinLock::ScopedLockType sl (sizeLock);
    renderWidth = width;
    renderHeight = height;
}

int FilterResponsePlotter::getRenderWidth() const
{
    const juce::SpinLock::ScopedLockType sl (sizeLock);
    return renderWidth;
}

float FilterResponsePlotter::getRenderHeight() const
{
    const juce::SpinLock::ScopedLockType sl (sizeLock);
    return (float) renderHeight;
}

void FilterResponsePlotter::setDrawingEnabled (bool shouldDraw) noexcept
{
    drawingEnabled.store (shouldDraw);

    if (shouldDraw)
        markNeedsUpdate();
}

void FilterResponsePlotter::setPixelWidth (int widthInPixels)
{
    // With a step of 2, 601 pixels give 300 points, and a negative width gives none.
    const auto count = juce::jmax (0, (int) ((float) widthInPixels / pixelStep));

    if ((size_t) count == magnitudes.size() && frequencyTableMatchesRange())
        return;

    magnitudes.resize ((size_t) count, 1.0);
    scratch.resize ((size_t) count, 1.0);
    frequencies.resize ((size_t) count, 1.0);

    for (int i = 0; i < count; ++i)
        frequencies[(size_t) i] = frequencyAt (i, count);
}

double FilterResponsePlotter::frequencyAt (int index, int count) const
{
    // Dividing by count keeps frequency in step with x: point 150 of 300 sits at x = 300 of 600
    // pixels and takes proportion 0.5.
    return (double) frequencyRange.convertFrom0to1 ((float) index / (float) count);
}

// The table starts empty of frequencies and the range may be replaced after
// construction: an unchanged point count alone does not mean the table is current.
bool FilterResponsePlotter::frequencyTableMatchesRange() const
{
    const auto count = (int) frequencies.size();
    // Exact comparison works because the stored values came from the same calculation.
    return count == 0 || (frequencies.front() == frequencyAt (0, count) && frequencies.back() == frequencyAt (count - 1, count));
}

float FilterResponsePlotter::mapGainToProportion (float magnitude, juce::NormalisableRange<float>& range)
{
    // Zero and negative magnitudes skip the logarithm and count as -100 dB.
    const auto dB = magnitude > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (magnitude)) : -100.0f;

    if (dB <= range.start)
        return -0.5f;

    if (dB >= range.end)
        return 1.5f;

    return range.convertTo0to1 (dB);
}

juce::Path FilterResponsePlotter::createPath() const { return tracePath (false); }

juce::Path FilterResponsePlotter::createTriangulatedPath() const { return tracePath (true); }

juce::Path FilterResponsePlotter::tracePath (bool dropToMiddle) const
{
    juce::Path path;
    const auto count = magnitudes.size();

    if (count == 0)
        return path;

    const auto height = getRenderHeight();
    // gainFunction takes a non-const range, so this const method hands it a copy.
    auto range = gainRange;
    // y grows downwards, so the proportion is flipped: with the default mapping and range,
    // magnitude 1 is 0 dB, gives 0.5 and lands at half height, while 1.5 lands half a height above
    // the plot.
    const auto yFor = [&] (size_t i) { return (1.0f - gainFunction ((float) magnitudes[i], range)) * height; };

    // Each path element takes three floats (marker, x, y), and the strip has up to two elements
    // per point.
    path.preallocateSpace ((int) ((dropToMiddle ? 6 : 3) * count + 1));
    path.startNewSubPath (0.0f, yFor (0));

    for (size_t i = 1; i < count; ++i)
    {
        const auto x = pixelStep * (float) i;
        path.lineTo (x, yFor (i));

        // Inner points only: the strip ends on the response.
        if (dropToMiddle && i + 1 < count)
            path.lineTo (x, height * 0.5f);
    }

    return path;
}

void FilterResponsePlotter::checkForChanges()
{
    bool changed = false;

    {
        const juce::ScopedLock sl (plotLock);

        for (auto* filter : filters)
        {
            if (! filter->responseChanged.load())
                continue;

            changed = true;

            // Filters outside the combined curve are not evaluated by a pass, so their
            // flag is taken here (count 0 only refreshes their plotting copy).
            if (! filter->inCombinedCurve && filter->responseFunction)
                filter->responseFunction (nullptr, nullptr, nullptr, 0);
        }
    }

    if (changed)
        markNeedsUpdate();
}

void FilterResponsePlotter::buildOwnCurves (bool filledOnes)
{
    auto* target = sink.load();

    for (auto* filter : filters)
    {
        if (! filter->ownCurve || filter->filled != filledOnes)
            continue;

        // Starting from 1.0 for each filter keeps the previous filter's curve out of this one.
        resetMagnitudes();

        if (filter->responseFunction)
            filter->responseFunction (frequencies.data(), magnitudes.data(), scratch.data(), getNumPoints());

        if (target != nullptr)
            target->pushPath (createTriangulatedPath(), filledOnes ? filter->firstColour : filter->secondColour);
    }
}

void FilterResponsePlotter::buildCombinedPath()
{
    // Reset once only: the filters then work on the same table in turn. With none in the combined
    // curve, the line stays flat at magnitude 1.
    resetMagnitudes();

    for (auto* filter : filters)
        if (filter->inCombinedCurve && filter->responseFunction)
            filter->responseFunction (frequencies.data(), magnitudes.data(), scratch.data(), getNumPoints());

    if (auto* target = sink.load())
        target->pushPath (createPath(), lineColour);
}

void FilterResponsePlotter::updatePaths()
{
    const juce::ScopedLock sl (plotLock);

    if (pathsOff.load())
    {
        if (auto* target = sink.load())
            target->clearPaths();
        return;
    }

    // The order matters: while drawing is off the exchange is not reached, so a pending request
    // survives. Clearing the flag before building means that a request arriving during the pass
    // causes another one.
    if (! drawingEnabled.load() || ! needsUpdate.exchange (false))
        return;

    // This comes before any evaluation, because the response functions receive raw table pointers
    // and the point count.
    setPixelWidth (getRenderWidth());

    if (drawFilterFills.load())
    {
        buildOwnCurves (false);
        buildOwnCurves (true);
    }

    buildCombinedPath();

    if (auto* target = sink.load())
        target->publishPaths();
}
} // namespace zov
