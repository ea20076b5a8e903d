#pragma once

namespace zov
{
/** Base of a plug-in editor window. The whole interface lives in masterComponent at a
    fixed base size and is zoomed as one with a transform; the window is the base size
    times the scale. Around that: the window's OpenGL master renderer, a black pane
    over the window while it is rescaled, the value pop-up, delayed actions, an 18 Hz
    repaint pulse that keeps OpenGL frames coming, and membership of the registry of
    open editors through which one zoom choice reaches them all.

    A derived editor adds every child to masterComponent, implements editorResized,
    clears resizeBlocked once all children exist, and calls tearDownEditor() first in
    its destructor. Message thread only. */
class Editor : public EditorResources,
               public juce::AudioProcessorEditor,
               public OpenGLMasterRenderer,
               public GloballyManagedInstance<Editor, EditorManager, true>,
               public MasterRendererEditor
{
public:
    class BlackPane;

    /** Rescaling ends this long after the last layout: the black pane goes, frames show. */
    static constexpr double blackFrameSeconds = 0.25;
    static constexpr int blackFrameCheckMilliseconds = 62;
    /** A scale asked for with setScaleFactorAsyncInternal is applied this much later. */
    static constexpr double asyncScaleDelaySeconds = 0.001;
    static constexpr int asyncScaleCheckMilliseconds = 10;

    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    /** The layout sequence, unless resizeBlocked: content at its base size, the
        derived layout, then every OpenGL rectangle anew. */
    void resized() override;

    /** Applies an overall scale: black pane and blank frames while it is applied, the
        content's transform, the window's new size and a new layout. A scale equal to
        the current one, or one that is not a positive finite number, does nothing. */
    void setScaleFactor (float newScale) override;

    /** Places every child of masterComponent; called only by the layout sequence. */
    virtual void editorResized() = 0;

    /** masterComponent's position and base size, without the zoom. */
    juce::Rectangle<int> getMasterBounds() override;

    /** setScaleFactor with newScale shortly afterwards, from the delayed actions. */
    void setScaleFactorAsyncInternal (float newScale);

    /** Stores the base size and sizes the window to it times the scale. */
    void setBaseSize (int width, int height);

    /** Covers the whole window with the black pane. */
    void showBlackPane();

    //==============================================================================
    // What the OpenGL side asks of the editor.
    bool isResizeBlocked() const override { return resizeBlocked; }
    void runEditorResizeStep() override;
    void hideBlackPane() override;

    /** The repaint pulse: asks for a frame while the editor shows and something
        drawn by OpenGL has changed since the last frame. */
    void repaintPulse();

    static bool isUsableScale (float scale) noexcept { return std::isfinite (scale) && scale > 0.0f; }

    //==============================================================================
    juce::SharedResourcePointer<EditorManager> editorManager;
    std::unique_ptr<BlackPane> blackPane;
    /** While true, resized and the size part of setScaleFactor do nothing. */
    bool resizeBlocked = true;
    float scaleFactor = 1.0f;
    juce::Component masterComponent;
    PopUpDisplayManager popUpDisplayManager { &masterComponent };
    DelayedActions delayedActions;
    int baseHeight = 10, baseWidth = 10;
    float repaintFps = 18.0f;
    TimerAction repaintAction;
    /** The pulse asks for no frame this soon after the last one began: the derived
        editor sets the period of its fastest view, so that frames never come faster. */
    int minimumFrameIntervalMs = 0;

protected:
    /** First thing in the derived destructor, before any member goes: stops the timers
        and pending actions, leaves the registry, releases the OpenGL context (the
        render thread stops reaching any component) and drops the own look-and-feel. */
    void tearDownEditor();

private:
    juce::Rectangle<int> scaledBaseSize() const;

    bool tornDown = false;
    // The render thread asks for the master bounds too (continuous painting).
    juce::SpinLock masterBoundsLock;
    juce::Rectangle<int> laidOutMasterBounds;

    JUCE_DECLARE_NON_COPYABLE (Editor)
};
} // namespace zov
