#pragma once

#include <zov_tools/include_zov_tools.h>

namespace zov_test
{
/** A master renderer that is a plain component, never attached to a window. */
struct HeadlessMaster : juce::Component, zov::OpenGLMasterRenderer
{
    HeadlessMaster()
    {
        windowContext.attachedComponent = this;
        setSize (400, 300);
    }

    ~HeadlessMaster() override
    {
        windowContext.detach();
    }
};

/** A headless master that also plays the editor's part in resizes. */
struct HeadlessEditor : HeadlessMaster, zov::MasterRendererEditor
{
    bool isResizeBlocked() const override { return resizeBlocked; }
    void runEditorResizeStep() override { ++resizeSteps; }
    void hideBlackPane() override { ++paneHidden; }

    bool resizeBlocked = false;
    int resizeSteps = 0;
    int paneHidden = 0;
};

/** Collects, while it exists, the classes reported for leaving the renderer too late. */
struct LateLeaveRecorder
{
    LateLeaveRecorder()
    {
        zov::OpenGLSubRenderer::lateLeaveReporter = [this] (const char* name) { reported.emplace_back (name); };
    }

    ~LateLeaveRecorder() { zov::OpenGLSubRenderer::lateLeaveReporter = nullptr; }

    std::vector<std::string> reported;
};

/** A sub-renderer that records what reached it. */
struct RecordingRenderer : zov::OpenGLSubRenderer
{
    ~RecordingRenderer() override { leaveRenderer(); }

    void openGLContextClosing() override { ++closings; zov::OpenGLSubRenderer::openGLContextClosing(); }
    void masterRendererRemoved() override { ++removals; }
    void calculateContextClipBounds() override { ++clipCalculations; }

    int closings = 0;
    int removals = 0;
    int clipCalculations = 0;
};
} // namespace zov_test
