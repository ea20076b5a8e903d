#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <PluginProcessor.h>
#include <editor/PluginEditor.h>

#include "../tests/support/MessageLoop.h"
#include "../tests/support/ResidentMemory.h"
#include "../tests/support/WindowDrawing.h"

// The editor in its own window on an X display (DISPLAY=$(scripts/xvfb.sh)
// LIBGL_ALWAYS_SOFTWARE=1) while an audio thread runs 64-sample blocks, as a host
// runs it: how long it takes to open, how many frames it draws (OpenGL frames, or
// JUCE's paint passes when the window draws in software) and what the process
// spends while it idles, and the memory opening and closing it leaves behind:
// resident (with what the allocator keeps free for reuse in each thread's arena),
// resident once trimmed, and in use on the heap.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

double mebibytes (juce::int64 bytes) { return (double) bytes / (1024.0 * 1024.0); }

/** Heap bytes the process has in use (every thread's arena and the blocks mapped on
    their own), without what the allocator keeps free for reuse. */
juce::int64 heapBytesInUse()
{
    const auto info = mallinfo2();
    return (juce::int64) (info.uordblks + info.hblkhd);
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Real-time blocks of silence or noise through the processor on a thread of its own. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (sampleRate, blockSize);

        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (5);
            const auto blockTime = std::chrono::microseconds ((juce::int64) (1.0e6 * blockSize / sampleRate));
            auto next = std::chrono::steady_clock::now();

            while (running.load())
            {
                const auto loud = noise.load();

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (c, i, loud ? 0.5f * (random.nextFloat() * 2.0f - 1.0f) : 0.0f);

                processor.processBlock (buffer, midi);
                next += blockTime;
                std::this_thread::sleep_until (next);
            }
        });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    std::atomic<bool> noise { false };

private:
    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

/** A last render target of the window context that only counts the frames drawn. */
struct FrameCounter : zov::OpenGLSubRenderer
{
    void renderOpenGL() override { frames.fetch_add (1, std::memory_order_relaxed); }

    std::atomic<juce::uint64> frames { 0 };
};

/** The editor on the desktop, closed when this goes. */
struct OpenEditor
{
    explicit OpenEditor (juce::AudioProcessor& processor)
    {
        const auto start = std::chrono::steady_clock::now();
        editor.reset (dynamic_cast<QuillonAudioProcessorEditor*> (processor.createEditor()));
        constructionSeconds = secondsSince (start);
        editor->windowContext.addRenderingTarget (&frameCounter);
        paintCounter = std::make_unique<zov_test::PaintPassCounter> (*editor);

        const auto added = std::chrono::steady_clock::now();
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        desktopSeconds = secondsSince (added);

        zov_test::pumpMessagesUntil ([this] { return framesRendered() > 0; }, 10000);
        firstFrameSeconds = secondsSince (start);
    }

    ~OpenEditor()
    {
        paintCounter.reset();
        editor->windowContext.forgetRenderingTarget (&frameCounter);
    }

    juce::uint64 framesRendered() const noexcept
    {
        if (editor->windowContext.drawsInSoftware())
            return paintCounter->passes.load();

        return frameCounter.frames.load (std::memory_order_relaxed);
    }

    FrameCounter frameCounter;
    std::unique_ptr<QuillonAudioProcessorEditor> editor;
    std::unique_ptr<zov_test::PaintPassCounter> paintCounter;
    double constructionSeconds = 0.0, desktopSeconds = 0.0, firstFrameSeconds = 0.0;
};

struct EditorHost
{
    EditorHost()
    {
        settingsFolder.createDirectory();
    }

    ~EditorHost()
    {
        audio.reset();
        processor.reset();
        settingsFolder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("quillon-editor-window-bench-" + juce::String ((int) getpid()));
    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor> (settingsFolder);
    std::unique_ptr<AudioThread> audio = std::make_unique<AudioThread> (*processor);
};

bool haveDisplay()
{
    const auto* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0 && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** Frames per second and the process's CPU use (in cores) over seconds of idling. */
std::pair<double, double> idle (const OpenEditor& open, double seconds)
{
    const auto frames = open.framesRendered();
    const auto cpu = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    zov_test::pumpMessages ((int) (seconds * 1000.0));
    const auto wall = secondsSince (start);
    return { (double) (open.framesRendered() - frames) / wall, (processCpuSeconds() - cpu) / wall };
}

// Opens the editor, idles with silence and then with noise, closes it, and opens and
// closes it 50 more times. Arguments: how long each of the 50 openings stays open, in
// ms; how the window draws: 0 as the display's renderer decides (in software on a
// software rasteriser), 1 always through OpenGL.
void BM_EditorWindowOpenIdleAndReopen (benchmark::State& state)
{
    const zov_test::WindowDrawingScope drawing (state.range (1) == 0 ? zov::RendererProbe::WindowDrawing::byRenderer
                                                                      : zov::RendererProbe::WindowDrawing::openGL);
    EditorHost host;

    if (! haveDisplay())
    {
        state.SkipWithError ("needs an X display: DISPLAY=$(scripts/xvfb.sh) LIBGL_ALWAYS_SOFTWARE=1");
        return;
    }

    for (auto _ : state)
    {
        {
            OpenEditor open (*host.processor);
            state.counters["open_construct_ms"] = open.constructionSeconds * 1000.0;
            state.counters["open_desktop_ms"] = open.desktopSeconds * 1000.0;
            state.counters["open_first_frame_ms"] = open.firstFrameSeconds * 1000.0;

            // Past the delayed zoom and the rescale's black frames.
            zov_test::pumpMessages (1500);

            const auto [silentFps, silentCpu] = idle (open, 3.0);
            host.audio->noise = true;
            const auto [loudFps, loudCpu] = idle (open, 3.0);
            host.audio->noise = false;

            state.counters["idle_silence_fps"] = silentFps;
            state.counters["idle_silence_cpu_%"] = silentCpu * 100.0;
            state.counters["idle_audio_fps"] = loudFps;
            state.counters["idle_audio_cpu_%"] = loudCpu * 100.0;
        }

        zov_test::pumpMessages (50);
        const auto heapAfterFirst = heapBytesInUse();
        const auto afterFirst = zov_test::residentBytes();
        const auto afterFirstTrimmed = zov_test::residentBytesInUse();

        const auto openMilliseconds = (int) state.range (0);
        double slowestOpen = 0.0;

        for (int i = 0; i < 50; ++i)
        {
            {
                OpenEditor open (*host.processor);
                slowestOpen = std::max (slowestOpen, open.constructionSeconds + open.desktopSeconds);
                zov_test::pumpMessages (openMilliseconds);
            }

            zov_test::pumpMessages (40);
        }

        zov_test::pumpMessages (300);
        const auto heapAfterLast = heapBytesInUse();
        const auto afterLast = zov_test::residentBytes();
        const auto afterLastTrimmed = zov_test::residentBytesInUse();

        state.counters["reopen_slowest_ms"] = slowestOpen * 1000.0;
        state.counters["rss_first_close_MiB"] = mebibytes (afterFirst);
        state.counters["rss_after_50_MiB"] = mebibytes (afterLast);
        state.counters["rss_growth_MiB"] = mebibytes (afterLast - afterFirst);
        state.counters["trimmed_growth_MiB"] = mebibytes (afterLastTrimmed - afterFirstTrimmed);
        state.counters["heap_in_use_growth_MiB"] = mebibytes (heapAfterLast - heapAfterFirst);
    }
}

BENCHMARK (BM_EditorWindowOpenIdleAndReopen)->ArgsProduct ({ { 100, 400 }, { 0, 1 } })->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
