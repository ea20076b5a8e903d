#pragma once

namespace zov
{
/** Turns the magnitude responses of registered filters into paths, one point per
    pixelStep pixels of the plot's width, on the process-wide "GlobalManagedThread".

    This class holds the point tables, the filter list, the axes and the registration
    with the worker. Where the paths go is a PathSink's business, so that a drawing
    plot only has to supply one. */
class FilterResponsePlotter : private juce::Timer,
                              public GlobalThreadedActionInstance<FilterResponsePlotter, juce::Thread::Priority::normal, true>
{
public:
    /** Receives the paths of a worker pass, on the worker thread. */
    struct PathSink
    {
        virtual ~PathSink() = default;
        /** One path of the pass being built. */
        virtual void pushPath (juce::Path path, juce::Colour colour) = 0;
        /** The pass is complete: show its paths instead of the previous ones. */
        virtual void publishPaths() = 0;
        /** Drop every path, shown or being built. */
        virtual void clearPaths() = 0;
    };

    using GainFunction = std::function<float (float magnitude, juce::NormalisableRange<float>& range)>;

    static constexpr int initialPointCount = 300;

    /** Message thread. Starts the change check (50 ms) and registers with the worker. */
    FilterResponsePlotter();
    ~FilterResponsePlotter() override;

    /** Message thread. The plotter keeps the pointer for its lifetime and does not own it.
        Safe while the worker runs: the list is only read under the plot lock. */
    void addFilter (FilterWithDrawableResponse* filter);
    size_t getNumFilters() const;

    /** Resizes the point tables for a plot of the given width (new entries 1.0) and
        fills the frequency table from frequencyRange. With an unchanged point count and
        range it does nothing. */
    void setPixelWidth (int widthInPixels);

    /** The response line through the current magnitudes, for a plot of the render height. */
    juce::Path createPath() const;
    /** The same curve as a strip between the response and the half-height line. */
    juce::Path createTriangulatedPath() const;

    /** The worker's pass for this plot (also callable directly, e.g. from tests). */
    void updatePaths();
    void runThreadedAction() { updatePaths(); }

    /** The change check of the plot's timer: raises needsUpdate when a registered
        filter's response changed. Message thread. */
    void checkForChanges();

    /** Any thread: the next worker pass rebuilds the paths. */
    void markNeedsUpdate() noexcept { needsUpdate.store (true); }
    bool isUpdatePending() const noexcept { return needsUpdate.load(); }

    /** Render size in pixels, as the drawing side last reported it. */
    void setRenderSize (int width, int height);
    int getRenderWidth() const;
    float getRenderHeight() const;

    /** The worker builds paths only while drawing is enabled (the plot is showing). */
    void setDrawingEnabled (bool shouldDraw) noexcept;
    /** While on, every worker pass only drops the sink's paths. */
    void setPathsOff (bool shouldBeOff) noexcept { pathsOff.store (shouldBeOff); }
    void setDrawFilterFills (bool shouldDrawFills) noexcept { drawFilterFills.store (shouldDrawFills); }
    /** Message thread, before paths are first built; the sink must outlive the plotter. */
    void setPathSink (PathSink* newSink);

    /** Point tables. Worker passes use them under the plot lock; an owner that evaluates
        responses itself (with paths off) uses them on its own thread. */
    const double* getFrequencies() const noexcept { return frequencies.data(); }
    double* getMagnitudes() noexcept { return magnitudes.data(); }
    const double* getMagnitudes() const noexcept { return magnitudes.data(); }
    double* getScratch() noexcept { return scratch.data(); }
    int getNumPoints() const noexcept { return (int) magnitudes.size(); }
    void resetMagnitudes() noexcept { std::fill (magnitudes.begin(), magnitudes.end(), 1.0); }

    float getPixelStep() const noexcept { return pixelStep; }

    GainFunction gainFunction;
    juce::NormalisableRange<float> frequencyRange;
    juce::NormalisableRange<float> gainRange { -18.0f, 18.0f, 0.0f, 1.0f };
    juce::Colour lineColour { 0xffffffff };

    /** Linear magnitude to a proportion of the gain axis: -0.5 at or below the range's
        start and 1.5 at or above its end, so such points land outside the plot. */
    static float mapGainToProportion (float magnitude, juce::NormalisableRange<float>& range);

private:
    void timerCallback() override { checkForChanges(); }
    double frequencyAt (int index, int count) const;
    bool frequencyTableMatchesRange() const;
    /** The response through the magnitudes; with dropToMiddle, each inner point is
        followed by one on the half-height line at the same x. */
    juce::Path tracePath (bool dropToMiddle) const;
    void buildCombinedPath();
    void buildOwnCurves (bool filledOnes);

    juce::CriticalSection plotLock; // filter list and point tables during a pass
    std::vector<FilterWithDrawableResponse*> filters;

    std::vector<double> magnitudes, scratch, frequencies;
    const float pixelStep = 2.0f;

    std::atomic<bool> needsUpdate { false };
    std::atomic<bool> pathsOff { false };
    std::atomic<bool> drawFilterFills { false };
    std::atomic<bool> drawingEnabled { false };

    mutable juce::SpinLock sizeLock;
    int renderWidth = 0, renderHeight = 0;

    std::atomic<PathSink*> sink { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponsePlotter)
};
} // namespace zov
