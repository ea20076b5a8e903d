#pragma once

namespace zov::WaveformDisplay
{
/** Shows the min/max envelope of a recorder's tracks, one waveform per track, as
    filled shapes drawn through the OpenGL line drawer. The process-wide worker
    "GlobalManagedThread" turns the waveforms into paths; painting queues the newest
    set of paths on the line drawer. The recorder must outlive the display. */
class Display : public CachedImageComponent<juce::Component, false, int>,
                public GlobalThreadedActionInstance<Display, juce::Thread::Priority::high, false>
{
public:
    class Waveform;
    using WorkerMembership = GlobalThreadedActionInstance<Display, juce::Thread::Priority::high, false>;
    using WorkerManager = WorkerMembership::Manager;
    using PathMakerFactory = std::function<std::unique_ptr<PathMaker> (int trackIndex)>;

    static constexpr int defaultNumPathSets = 3;
    static constexpr int updateIntervalMilliseconds = 33;
    /** The worker is started shortly after an OpenGL context appears. */
    static constexpr double workerStartDelaySeconds = 0.001;
    static constexpr int workerStartCheckMilliseconds = 10;

    /** How queued paths are drawn: filled triangle strips. */
    static constexpr GLDraw::Primitive triangleStrip = 5;
    static constexpr float pathWidth = 0.004f;
    static constexpr float pathTolerance = 0.01f;
    static constexpr juce::uint32 centreLineColour = 0x80ffffff;

    /** One waveform per track of the recorder, each with the path maker the factory
        gives for its track index (a waveform without one draws nothing). */
    Display (Recorder& recorderToShow, const PathMakerFactory& makePathMaker, int numPathSets = defaultNumPathSets);
    ~Display() override;

    /** Starts the shared worker thread, at normal priority, if it is not running. */
    static void ensureWorkerRunning();

    /** Any thread: the next worker pass builds a new set of paths. */
    void requestUpdate() noexcept { updatePending = true; }

    /** The worker's turn for this display. */
    void runThreadedAction();

    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> area) override;
    void cachedResized() override;
    void cachedNewOpenGLContextCreated() override;

    int getNumWaveforms() const noexcept { return waveforms.size(); }
    Waveform& getWaveform (int index) const { return *waveforms.getUnchecked (index); }

    Recorder* const recorder;
    juce::OwnedArray<Waveform> waveforms;
    /** Worker only: the set being built, one path per waveform. */
    std::vector<juce::Path> workPaths;
    /** Complete sets from the worker to the painter. */
    FIFOContainer<std::vector<juce::Path>> pathSets;
    /** Painter only: the set taken by the last paint. */
    std::vector<juce::Path> paintedPaths;
    /** Paints under the waveforms through its paint function, which the owner sets. */
    CachedImageDummyComponent background;
    OpenGLLineDrawer lineDrawer;
    /** Requests an update every updateIntervalMilliseconds. */
    TimerAction timerAction;
    std::atomic<bool> updatePending { false };
    DelayedActions delayedActions;

private:
    /** Worker: advances every waveform and queues their paths for the painter. */
    void computePaths();

    JUCE_DECLARE_NON_COPYABLE (Display)
};
} // namespace zov::WaveformDisplay
