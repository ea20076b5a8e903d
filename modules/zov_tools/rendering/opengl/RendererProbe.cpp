/*
 * Decides whether windows draw through OpenGL and whether they are multisampled, by asking GLX if
 * the screen's renderer is hardware accelerated. On Linux and BSD the answer comes from a
 * short-lived display connection of its own; elsewhere it is unknown, which both decisions treat
 * like accelerated. A process-wide choice can override the answer for window drawing, but not for
 * multisampling.
 */
#if JUCE_LINUX || JUCE_BSD
 #include <dlfcn.h>

// The few GLX and Xlib calls the probe needs, declared here: the X headers would
// bring their macros into the whole library.
extern "C"
{
    struct _XDisplay;
    const char* glXQueryExtensionsString (_XDisplay*, int screen);
    void (*glXGetProcAddressARB (const unsigned char* name)) ();
}
#endif

namespace zov::RendererProbe
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    constexpr int rendererAcceleratedMesa = 0x8186; // GLX_RENDERER_ACCELERATED_MESA

    Renderer askMesa()
    {
        // JUCE opens libX11 itself at run time; the library is already loaded then.
        auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

        if (x11 == nullptr)
            return Renderer::unknown;

        using OpenDisplay = _XDisplay* (*) (const char*);
        using CloseDisplay = int (*) (_XDisplay*);
        using DefaultScreen = int (*) (_XDisplay*);
        using QueryRenderer = int (*) (_XDisplay*, int, int, int, unsigned int*);

        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        auto defaultScreen = reinterpret_cast<DefaultScreen> (dlsym (x11, "XDefaultScreen"));
        auto result = Renderer::unknown;

        if (openDisplay != nullptr && closeDisplay != nullptr && defaultScreen != nullptr)
        {
            if (auto* display = openDisplay (nullptr))
            {
                const auto screen = defaultScreen (display);
                const juce::String extensions (glXQueryExtensionsString (display, screen));
                auto query = reinterpret_cast<QueryRenderer> (
                    glXGetProcAddressARB (reinterpret_cast<const unsigned char*> ("glXQueryRendererIntegerMESA")));
                unsigned int accelerated = 0;

                // The extension string is checked as well as the pointer, because
                // glXGetProcAddressARB may return a non-null pointer for a function the driver
                // lacks. A failed query leaves the result unknown, not software.
                if (extensions.contains ("GLX_MESA_query_renderer") && query != nullptr
                    && query (display, screen, 0, rendererAcceleratedMesa, &accelerated))
                    result = accelerated != 0 ? Renderer::accelerated : Renderer::software;

                closeDisplay (display);
            }
        }

        // Comes after closeDisplay, since pointers from dlsym hold only while the library stays
        // loaded.
        dlclose (x11);
        return result;
    }
   #endif
} // namespace

Renderer defaultDisplayRenderer()
{
   #if JUCE_LINUX || JUCE_BSD
    // Concurrent first callers wait for the one probe; a later change of display goes unnoticed.
    static const auto renderer = askMesa();
    return renderer;
   #else
    return Renderer::unknown;
   #endif
}

bool shouldMultisample (Renderer renderer) noexcept
{
    return renderer != Renderer::software;
}

namespace
{
    std::atomic<WindowDrawing> windowDrawing { WindowDrawing::byRenderer };
} // namespace

void setWindowDrawing (WindowDrawing drawing) noexcept
{
    windowDrawing.store (drawing);
}

WindowDrawing getWindowDrawing() noexcept
{
    return windowDrawing.load();
}

bool windowsUseOpenGL (Renderer renderer, WindowDrawing drawing) noexcept
{
    // A fixed choice beats the renderer: software with openGL gives true, accelerated with
    // software gives false. byRenderer leaves the switch for the test below, where unknown gives
    // true.
    switch (drawing)
    {
        case WindowDrawing::openGL:   return true;
        case WindowDrawing::software: return false;
        case WindowDrawing::byRenderer: break;
    }

    return renderer != Renderer::software;
}

bool windowsUseOpenGL()
{
    // Read once, so the check and the decision agree even if another thread changes the choice in
    // between.
    const auto drawing = getWindowDrawing();

    // A fixed choice needs no probe (and no GL driver loaded for it).
    if (drawing != WindowDrawing::byRenderer)
        return windowsUseOpenGL (Renderer::unknown, drawing);

    return windowsUseOpenGL (defaultDisplayRenderer(), drawing);
}
} // namespace zov::RendererProbe
