/*
 * Passes a usable scale to each registered editor's setScaleFactor and drops any other before
 * visiting the registry.
 */
namespace zov
{
EditorManager::~EditorManager() = default;

void EditorManager::rescaleAllEditors (float newScale)
{
    if (! Editor::isUsableScale (newScale))
        return;

    forEachInstanceOutsideLock ([newScale] (Editor* editor) { editor->setScaleFactor (newScale); });
}
} // namespace zov
