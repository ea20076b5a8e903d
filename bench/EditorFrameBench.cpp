#include <benchmark/benchmark.h>

#include <unistd.h>

#include <PluginProcessor.h>
#include <editor/PluginEditor.h>

namespace
{
/** The complete editor over a real processor (settings in a temporary folder),
    painted by JUCE's software renderer into an image at a given zoom: what one frame
    costs the machine when nothing is cached (every cached picture redrawn) and when
    only the live parts change. */
struct EditorFrame
{
    explicit EditorFrame (float scale)
    {
        settingsFolder.createDirectory();
        processor = std::make_unique<QuillonAudioProcessor> (settingsFolder);
        editor.reset (dynamic_cast<QuillonAudioProcessorEditor*> (processor->createEditor()));
        editor->setScaleFactor (scale);
        editor->hideBlackPane();
    }

    ~EditorFrame()
    {
        editor.reset();
        processor.reset();
        settingsFolder.deleteRecursively();
    }

    /** Marks every cached picture in the editor as stale, as a rescale or a new
        OpenGL context does. */
    void invalidateAll() { invalidate (*editor); }

    juce::Image paintFrame() { return editor->createComponentSnapshot (editor->getLocalBounds()); }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("quillon-editor-bench-" + juce::String ((int) getpid()));
    std::unique_ptr<QuillonAudioProcessor> processor;
    std::unique_ptr<QuillonAudioProcessorEditor> editor;

private:
    static void invalidate (juce::Component& c)
    {
        if (auto* cached = dynamic_cast<zov::CachedImageComponentBase*> (&c))
            cached->signalPaint (true);

        for (auto* child : c.getChildren())
            invalidate (*child);
    }
};

float scaleOf (const benchmark::State& state) { return (float) state.range (0) / 100.0f; }

// Argument: the zoom in percent.
void BM_EditorFrameEverythingRedrawn (benchmark::State& state)
{
    EditorFrame frame (scaleOf (state));

    for (auto _ : state)
    {
        frame.invalidateAll();
        auto image = frame.paintFrame();
        benchmark::DoNotOptimize (image);
    }

    state.counters["pixels"] = (double) (frame.editor->getWidth() * frame.editor->getHeight());
}

void BM_EditorFrameFromCachedPictures (benchmark::State& state)
{
    EditorFrame frame (scaleOf (state));
    frame.paintFrame();

    for (auto _ : state)
    {
        auto image = frame.paintFrame();
        benchmark::DoNotOptimize (image);
    }

    state.counters["pixels"] = (double) (frame.editor->getWidth() * frame.editor->getHeight());
}

BENCHMARK (BM_EditorFrameEverythingRedrawn)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFrameFromCachedPictures)->Arg (100)->Arg (150)->Unit (benchmark::kMillisecond);
} // namespace
