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
} // namespace zov::RendererProbe
