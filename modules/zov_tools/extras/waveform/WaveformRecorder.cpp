namespace zov::WaveformDisplay
{
Recorder::Recorder (int numTracks)
{
    for (int i = 0; i < numTracks; ++i)
        tracks.add (new Track());
}

Recorder::~Recorder() = default;

void Recorder::processRecordings()
{
    paused = pauseRequested;

    if (paused)
    {
        // Pausing freezes the rings; the audio side is told once, when the pause begins.
        if (! wasPaused)
            for (auto* track : tracks)
                track->resetRequested = true;
    }
    else if (! tracks.isEmpty())
    {
        auto n = std::numeric_limits<int>::max();

        for (auto* track : tracks)
            n = juce::jmin (n, track->getNumReady());

        for (auto* track : tracks)
            track->processPending (n);
    }

    wasPaused = paused;
}
} // namespace zov::WaveformDisplay
