#pragma once

namespace zov
{
/** Turns the magnitude responses of registered filters into paths, one point per
    pixelStep pixels of the plot's render width.

    It can draw by itself: the process-wide "GlobalManagedThread" calls updatePaths,
    which evaluates the filters and hands the paths to the plotter's own line drawer.
    A plot that draws its curves elsewhere switches that off (disableOwnPaths) and
    uses the plotter only as frequency table, gain mapping and path builder.

    Threads: construction, addFilter and the change check on the message thread; the
    worker pass on "GlobalManagedThread"; the path builders wherever the owner
    evaluates responses (with own paths off, the owner's paint pass). */
class FilterResponsePlotter : private juce::Timer,
                              public CachedImageComponent<juce::Component, false, int>,
                              public GlobalThreadedActionInstance<FilterResponsePlotter, juce::Thread::Priority::normal, true>
{
public:
    using GainFunction = std::function<float (float magnitude, juce::NormalisableRange<float>& range)>;
    using WorkerInstance = GlobalThreadedActionInstance<FilterResponsePlotter, juce::Thread::Priority::normal, true>;

    static constexpr int initialPointCount = 300;
    static constexpr int changeCheckIntervalMs = 50;
    /** Shortest time between two passes of the shared worker. */
    static constexpr double workerIntervalSeconds = 0.05;

    /** Message thread. Starts the change check and registers with the worker. */
    FilterResponsePlotter();
    ~FilterResponsePlotter() override;

    /** Message thread. The plotter keeps the pointer for its lifetime and does not own it. */
    void addFilter (FilterWithDrawableResponse* filter);
    size_t getNumFilters() const;

    /** Resizes the point tables for a render width (new entries 1.0) and fills the
        frequency table from frequencyRange. With an unchanged point count and range it
        does nothing. */
    void setPixelWidth (int widthInPixels);

    /** The response line through the current magnitudes, for the render height. Empty
        with fewer than two points. */
    juce::Path createPath() const;
    /** The response as a strip between the curve and the half-height line. Empty with
        fewer than two points. */
    juce::Path createTriangulatedPath() const;

    /** From now on every worker pass only empties the own line drawer. */
    void disableOwnPaths();
    bool areOwnPathsOff() const noexcept { return pathsOff.load(); }

    /** The process-wide worker that serves every plotter. */
    WorkerInstance::Manager& getWorker() const noexcept { return WorkerInstance::getManager(); }

    /** The worker's pass for this plotter. */
    void updatePaths();
    void runThreadedAction() { updatePaths(); }

    /** Notes whether a registered filter in [first, end) reported a new response.
        Filters outside the combined line are refreshed here (their flag is taken);
        the others keep their flag until their response is next evaluated. */
    bool takeResponseChanges (size_t first, size_t end);
    bool takeResponseChanges() { return takeResponseChanges (0, getNumFilters()); }

    void markNeedsUpdate() noexcept { needsUpdate.store (true); }
    bool isUpdatePending() const noexcept { return needsUpdate.load(); }

    /** Render area of this plotter in OpenGL pixels, read under its lock. */
    int getRenderWidth() const { return getClipperBounds().getWidth(); }
    float getRenderHeight() const { return (float) getClipperBounds().getHeight(); }

    void setDrawFilterFills (bool shouldDrawFills) noexcept { drawFilterFills.store (shouldDrawFills); }

    /** Point tables, for whoever evaluates responses (the worker, or an owner with
        own paths off, on its own thread). */
    const double* getFrequencies() const noexcept { return frequencies.data(); }
    double* getMagnitudes() noexcept { return magnitudes.data(); }
    const double* getMagnitudes() const noexcept { return magnitudes.data(); }
    double* getScratch() noexcept { return scratch.data(); }
    int getNumPoints() const noexcept { return (int) magnitudes.size(); }
    void resetMagnitudes() noexcept { std::fill (magnitudes.begin(), magnitudes.end(), 1.0); }

    float getPixelStep() const noexcept { return pixelStep; }

    /** Linear magnitude to a proportion of the gain axis: -0.5 at or below the range's
        start and 1.5 at or above its end, so such points land outside the plot. */
    static float mapGainToProportion (float magnitude, juce::NormalisableRange<float>& range);

    GainFunction gainFunction;
    juce::NormalisableRange<float> frequencyRange;
    juce::NormalisableRange<float> gainRange { -18.0f, 18.0f, 0.0f, 1.0f };
    juce::Colour lineColour { 0xffffffff };
    OpenGLLineDrawer lineDrawer;

    // Cached-image hooks.
    void cachedResized() override;
    void cachedNewOpenGLContextCreated() override { markNeedsUpdate(); }
    void paintSignaled() override { markNeedsUpdate(); }

private:
    void timerCallback() override;
    double frequencyAt (int index, int count) const;
    bool frequencyTableMatchesRange() const;
    float yFor (size_t index, float height, juce::NormalisableRange<float>& range) const;
    juce::Path startCurve (int coordinatesPerPoint, float height, juce::NormalisableRange<float>& range) const;
    /** Pushes each own-curve filter whose fill variant is `variant`, drawn on its own. */
    void pushOwnCurves (bool variant);
    void pushCombinedPath();

    const float pixelStep = 2.0f;
    std::atomic<bool> needsUpdate { false };
    std::atomic<bool> pathsOff { false };
    std::atomic<bool> drawFilterFills { false };

    // The filter list and the tables while a worker pass uses them.
    mutable juce::CriticalSection plotLock;
    std::vector<FilterWithDrawableResponse*> filters;
    std::vector<double> magnitudes, scratch, frequencies;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponsePlotter)
};
} // namespace zov
