#pragma once

namespace zov::RendererProbe
{
/** What the window system says of its OpenGL renderer before any context exists. */
enum class Renderer
{
    unknown,
    accelerated,
    software
};

/** The renderer of the default display's screen, asked once per process (Mesa's
    GLX answers; other drivers leave it unknown). */
Renderer defaultDisplayRenderer();

/** Whether windows are drawn multisampled: not on a software rasteriser, where the
    extra samples cost CPU time for every pixel drawn, while only the GL line drawer's
    curves would look smoother for them. */
bool shouldMultisample (Renderer renderer) noexcept;

/** How editor windows are drawn: through OpenGL unless the renderer is a software
    rasteriser (byRenderer), or always one way (tests that need a mode of their own). */
enum class WindowDrawing
{
    byRenderer,
    openGL,
    software
};

/** Process-wide; read when an editor window attaches its context. */
void setWindowDrawing (WindowDrawing drawing) noexcept;
WindowDrawing getWindowDrawing() noexcept;

/** Whether a window shown on renderer draws through OpenGL. On a software rasteriser
    OpenGL is only another CPU renderer, one that composites the whole window every
    frame; JUCE's own renderer repaints only what changed, for a fraction of the time. */
bool windowsUseOpenGL (Renderer renderer, WindowDrawing drawing) noexcept;

/** windowsUseOpenGL for the default display's renderer and the process-wide choice. */
bool windowsUseOpenGL();
} // namespace zov::RendererProbe
