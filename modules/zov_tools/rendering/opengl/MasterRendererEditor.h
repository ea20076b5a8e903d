#pragma once

namespace zov
{
/** What the OpenGL side asks of the editor that derives from the master renderer.
    The editor layer implements it (zov::Editor); a master that is not an editor
    lacks it, and then resize endings and display changes only touch the GL side. */
class MasterRendererEditor
{
public:
    virtual ~MasterRendererEditor() = default;

    /** True while the editor lays nothing out (until its construction is done); the
        display watcher then leaves it alone. */
    virtual bool isResizeBlocked() const = 0;

    /** The editor's resize step: content at its base size, then its layout. */
    virtual void runEditorResizeStep() = 0;

    /** Hides the black pane that covers the editor while a rescale runs. */
    virtual void hideBlackPane() = 0;
};
} // namespace zov
