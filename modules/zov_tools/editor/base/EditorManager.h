#pragma once

namespace zov
{
class Editor;

/** The process-wide registry of open editors, in opening order. Created by the first
    editor through juce::SharedResourcePointer and deleted with the last one. */
class EditorManager : public GlobalInstanceManager<Editor, juce::SpinLock>
{
public:
    EditorManager() = default;
    ~EditorManager() override;

    /** Message thread: gives every open editor the scale (a zoom choice). Each editor
        is rescaled outside the registry lock, so a rescale that opens or closes an
        editor cannot lock up; one closed before its turn is skipped. A scale that is
        not a positive finite number is ignored. */
    void rescaleAllEditors (float newScale);

private:
    JUCE_DECLARE_NON_COPYABLE (EditorManager)
};
} // namespace zov
