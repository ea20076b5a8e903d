/*
 * Samples filter responses at a table of frequencies and turns the magnitudes into paths. Resizes,
 * repaint signals and the timer merely set needsUpdate; the worker's updatePaths takes that flag,
 * sizes the tables, evaluates the filters and hands the paths to lineDrawer. The three tables have
 * equal length and are reused for every curve, so a curve's path must be built before the next
 * reset. plotLock guards the filter list and the tables during a worker pass.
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
    setName ("filterResponsePlotter");
    lineDrawer.setName ("Line Drawer for Filter Response Plotter");

    // The worker is shared, so the interval is set when no plotter is registered yet.
    if (getWorker().size() == 0)
        getWorker().setInterval (workerIntervalSeconds);

    startTimer (changeCheckIntervalMs);
    setInterceptsMouseClicks (false, false);

    addAndMakeVisible (lineDrawer);
    addChildOpenGLSubRenderer (&lineDrawer);

    // Registration comes last because the worker may call updatePaths from its own thread from
    // here on.
    WorkerInstance::registerInstance();
}

FilterResponsePlotter::~FilterResponsePlotter()
{
    // Leave the worker first: this waits for a running pass over this plotter to end.
    WorkerInstance::unregisterInstance();
    stopTimer();
    leaveRenderer();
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

void FilterResponsePlotter::disableOwnPaths()
{
    // The flag is set before clearing. A pass already beyond its check can still publish, but the
    // next one clears the paths again.
    pathsOff.store (true);
    stopTimer();
    lineDrawer.clearPaths();
}

void FilterResponsePlotter::cachedResized()
{
    lineDrawer.setBounds (getLocalBounds());
    lineDrawer.clearPaths();
    markNeedsUpdate();
}

void FilterResponsePlotter::setPixelWidth (int widthInPixels)
{
    const auto points = (float) widthInPixels / pixelStep;

    if (points == (float) magnitudes.size() && frequencyTableMatchesRange())
        return;

    // A width of 600 gives 300 points; a negative width is held at an empty table.
    const auto count = juce::jmax (0, (int) points);
    magnitudes.resize ((size_t) count, 1.0);
    scratch.resize ((size_t) count, 1.0);
    frequencies.resize ((size_t) count, 1.0);

    for (int i = 0; i < count; ++i)
        frequencies[(size_t) i] = frequencyAt (i, count);
}

double FilterResponsePlotter::frequencyAt (int index, int count) const
{
    // Dividing by count, not count - 1, keeps the last point just below the top of the range:
    // 299/300 for 300 points.
    return (double) frequencyRange.convertFrom0to1 ((float) index / (float) count);
}

// The table starts without frequencies and the owner may replace the range after
// construction: an unchanged point count alone does not mean the table is current.
bool FilterResponsePlotter::frequencyTableMatchesRange() const
{
    const auto count = (int) frequencies.size();
    // Exact comparison works because the entries came from the same calculation. An empty table
    // has nothing to be out of date.
    return count == 0 || (frequencies.front() == frequencyAt (0, count) && frequencies.back() == frequencyAt (count - 1, count));
}

float FilterResponsePlotter::mapGainToProportion (float magnitude, juce::NormalisableRange<float>& range)
{
    // Zero or negative magnitudes skip the logarithm and count as -100 dB. With the default range,
    // magnitude 1 is 0 dB and maps to 0.5.
    const auto dB = magnitude > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (magnitude)) : -100.0f;

    if (dB <= range.start)
        return -0.5f;

    if (dB >= range.end)
        return 1.5f;

    return range.convertTo0to1 (dB);
}

float FilterResponsePlotter::yFor (size_t index, float height, juce::NormalisableRange<float>& range) const
{
    // Flipped because y grows downwards: at height 200, proportion 0.5 gives 100, and 1.5 gives
    // -100, above the plot.
    return (1.0f - gainFunction ((float) magnitudes[index], range)) * height;
}

// Both curves leave out the table's first and last point: they start at x = 0 with
// the value of point 1. Room for all points is reserved in one step.
juce::Path FilterResponsePlotter::startCurve (int coordinatesPerPoint, float height, juce::NormalisableRange<float>& range) const
{
    juce::Path path;
    // A path line takes three floats, a marker plus x and y, hence 3 for one line per point and 6
    // for two.
    path.preallocateSpace (coordinatesPerPoint * ((int) magnitudes.size() + 1));
    // Reads point 1, so callers must first make sure there are at least two points.
    path.startNewSubPath (0.0f, yFor (1, height, range));
    path.lineTo (1.0f, yFor (1, height, range));
    return path;
}

juce::Path FilterResponsePlotter::createPath() const
{
    const auto count = magnitudes.size();

    if (count < 2)
        return {};

    // gainFunction takes the range by non-const reference, so it gets a local copy and cannot
    // alter the member.
    auto range = gainRange;
    const auto height = getRenderHeight();
    auto path = startCurve (3, height, range);

    for (size_t i = 1; i + 1 < count; ++i)
        path.lineTo (pixelStep * (float) i, yFor (i, height, range));

    return path;
}

juce::Path FilterResponsePlotter::createTriangulatedPath() const
{
    const auto count = magnitudes.size();

    if (count < 2)
        return {};

    auto range = gainRange;
    const auto height = getRenderHeight();
    auto path = startCurve (6, height, range);

    // Alternates between the curve and half height to form the strip. It starts at 2 because
    // startCurve has already used the value of point 1.
    for (size_t i = 2; i < count; ++i)
    {
        const auto x = pixelStep * (float) i;
        path.lineTo (x, yFor (i, height, range));
        path.lineTo (x, height * 0.5f);
    }

    // Ends one step past the last point: 300 points finish at x = 600, still with the last value.
    path.lineTo (pixelStep * (float) count, yFor (count - 1, height, range));
    return path;
}

bool FilterResponsePlotter::takeResponseChanges (size_t first, size_t end)
{
    bool changed = false;
    const juce::ScopedLock sl (plotLock);

    // The end is clamped under the lock, since the caller may have read the filter count earlier.
    for (auto i = first; i < juce::jmin (end, filters.size()); ++i)
    {
        auto* filter = filters[i];

        if (! filter->responseChanged.load())
            continue;

        // The loop goes on after the first change, because later filters outside the combined line
        // still need their refresh.
        changed = true;

        // A pass never evaluates a filter outside the combined line, so its flag is
        // taken here (the count 0 only refreshes its plotting copy).
        if (! filter->inCombinedCurve && filter->responseFunction)
            filter->responseFunction (nullptr, nullptr, nullptr, 0);
    }

    return changed;
}

void FilterResponsePlotter::timerCallback()
{
    if (takeResponseChanges())
        markNeedsUpdate();
}

// The caller must hold plotLock, as the filter list and tables are used here without locking.
void FilterResponsePlotter::pushOwnCurves (bool variant)
{
    for (auto* filter : filters)
    {
        if (! filter->ownCurve || filter->filled != variant)
            continue;

        // Starts this filter from 1.0 so the previous curve does not carry over; without a
        // responseFunction it stays flat at 0 dB.
        resetMagnitudes();

        if (filter->responseFunction)
            filter->responseFunction (frequencies.data(), magnitudes.data(), scratch.data(), getNumPoints());

        lineDrawer.pushPath (RenderedPath (createTriangulatedPath(), variant ? filter->firstColour : filter->secondColour));
    }
}

void FilterResponsePlotter::pushCombinedPath()
{
    // Reset once before the loop, so the combined filters all work on the same array in turn.
    resetMagnitudes();

    for (auto* filter : filters)
        if (filter->inCombinedCurve && filter->responseFunction)
            filter->responseFunction (frequencies.data(), magnitudes.data(), scratch.data(), getNumPoints());

    lineDrawer.pushPath (RenderedPath (createPath(), lineColour));
}

void FilterResponsePlotter::updatePaths()
{
    if (pathsOff.load())
    {
        lineDrawer.clearPaths();
        return;
    }

    // Visibility is tested first, so a hidden plot keeps its request for later. Taking the flag
    // before evaluating means a change arriving during the pass triggers another one.
    if (! glVisible.load() || ! needsUpdate.exchange (false))
        return;

    const juce::ScopedLock sl (plotLock);
    // Must precede the curves, which rely on tables matching the current render width.
    setPixelWidth (getRenderWidth());

    if (drawFilterFills.load())
    {
        pushOwnCurves (false);
        pushOwnCurves (true);
    }

    // Pushed after the fills, and everything is then published in one call.
    pushCombinedPath();
    lineDrawer.publishPaths();
}
} // namespace zov
