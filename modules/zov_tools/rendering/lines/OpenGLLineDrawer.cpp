/*
 * Turns juce paths into vertices in one GL buffer and draws them with a small shader program. The
 * producer fills pendingPaths, and publishPaths swaps that list with drawnPaths under pathLock and
 * sets pathsChanged. renderDrawerFrame takes the same lock, rebuilds and uploads the vertices when
 * that flag or the geometry changed, then draws. In software mode cachedImagePaint strokes the
 * same drawnPaths instead. GL frames draw only between cachedNewOpenGLContextCreated, which makes
 * the GL objects, and the closing of the context or leaveRenderer, which give them up.
 */
namespace zov
{
using namespace juce::gl;

OpenGLLineDrawer::OpenGLLineDrawer()
{
    setInterceptsMouseClicks (false, false);
    drawnPaths.ensureStorageAllocated (8);
}

OpenGLLineDrawer::~OpenGLLineDrawer()
{
    // Has to happen while the GL names and path lists still exist; if the drawer has already left,
    // the call returns at once.
    leaveRenderer();
}

// pathsChanged stays as it is, because an empty drawnPaths is enough to stop the drawing. Paths
// pushed but not yet published are lost as well.
void OpenGLLineDrawer::clearPaths()
{
    const juce::SpinLock::ScopedLockType sl (pathLock);
    drawnPaths.clear (true);
    pendingPaths.clear (true);
}

void OpenGLLineDrawer::publishPaths()
{
    {
        const juce::SpinLock::ScopedLockType sl (pathLock);
        // The swap only exchanges the two lists' contents, which keeps the spin lock short.
        // Afterwards pendingPaths holds the previously drawn paths.
        pendingPaths.swapWith (drawnPaths);
        pathsChanged = true;
    }

    if (auto* wc = windowContext)
        wc->requestFrame();

    // Without OpenGL the lines are drawn into the cached image, which JUCE paints.
    if (softwarePainting.load())
        signalPaint (true);

    // Without this the old paths would still be in the list when the producer pushes new ones, and
    // the next publish would draw them again.
    pendingPaths.clear (true);
}

void OpenGLLineDrawer::cachedImagePaint (juce::Graphics& g, juce::Rectangle<int>)
{
    const juce::SpinLock::ScopedLockType sl (pathLock);

    for (auto* path : drawnPaths)
        for (const auto& call : path->drawCalls)
            if (call.primitive == GLDraw::lineStrip)
            {
                g.setColour (call.colour);
                g.strokePath (path->path, juce::PathStrokeType (1.0f));
            }
}

// Each flattened segment adds its start point and the last one of a subpath also its end, so a
// line through (0, 0), (10, 0) and (10, 5) has two segments and gives three vertices.
void OpenGLLineDrawer::buildVertices (RenderedPath& path, const GLGeometry::NormalisedDeviceMapping& mapping,
                                      std::vector<juce::Point<float>>& scratch, size_t& reserve)
{
    scratch.clear();

    for (juce::PathFlatteningIterator it (path.path, juce::AffineTransform(), path.tolerance); it.next();)
    {
        scratch.emplace_back (it.x1, it.y1);

        if (it.isLastInSubpath())
            scratch.emplace_back (it.x2, it.y2);
    }

    const auto count = scratch.size();

    if (count > reserve)
    {
        // Leaves room for 50 more points, so that a slightly longer path needs no new allocation:
        // 120 points against a reserve of 100 raise it to 170.
        reserve = count + 50;
        scratch.reserve (reserve);
    }

    // Two four-byte floats make 8 bytes a vertex, so three vertices ask for 25 bytes. The extra
    // byte keeps the size above zero when there are no points.
    juce::HeapBlock<char> block (count * 8 + 1);
    auto* out = reinterpret_cast<float*> (block.get());

    for (const auto& p : scratch)
    {
        const auto mapped = mapping.map (p);
        *out++ = mapped.x;
        *out++ = mapped.y;
    }

    // The path takes the new block, and the old vertices are freed when block goes out of scope.
    path.vertexData.swapWith (block);
    path.vertexDataSize = count * 8;
    path.vertexCount = (int) count;
}

void OpenGLLineDrawer::renderDrawerFrame (juce::Rectangle<int> renderBounds)
{
    auto* m = master;

    // program is 0 before a context is created and again after it closes or the drawer leaves, so
    // this also keeps the GL calls below away from missing objects.
    if (program == 0 || m == nullptr)
        return;

    const auto s = renderScale;
    const auto scissor = ! isPaintingUnclipped();
    auto visible = renderBounds;

    if (scissor)
    {
        glEnable (GL_SCISSOR_TEST);
        visible = GLGeometry::scissorFor (renderBounds, getEffectiveClip());
        glScissor (visible.getX(), visible.getY(), visible.getWidth(), visible.getHeight());
    }

    const auto masterBounds = m->getMasterBounds();
    const auto target = juce::Rectangle<int> (masterBounds.getWidth(), masterBounds.getHeight())
                            .transformedBy (juce::AffineTransform::scale (s));
    const auto th = target.getHeight();

    clipArea = GLGeometry::toTopDown (visible, th);

    // The curve maps onto the drawer's full bounds and the scissor hides what lies
    // outside the clip; a move or resize of the drawer needs new vertices too.
    const auto newMappedArea = GLGeometry::toTopDown (renderBounds, th);
    // Vertices are stored in normalised device coordinates, so they depend on the target's size as
    // well as on the drawer's rectangle. A change in either makes the stored ones stale even when
    // no path was published.
    const auto geometryChanged = target != targetArea || newMappedArea != mappedArea;
    targetArea = target;
    mappedArea = newMappedArea;

    // Kept so that whatever draws next in this context finds its own vertex array and program
    // bound again. The array buffer binding is not saved but reset to 0.
    GLint previousVertexArray = 0, previousProgram = 0;
    glGetIntegerv (GL_VERTEX_ARRAY_BINDING, &previousVertexArray);
    glGetIntegerv (GL_CURRENT_PROGRAM, &previousProgram);

    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    posInLocation = glGetAttribLocation (program, "posIn");
    colorLocation = glGetUniformLocation (program, "color");

    if (posInLocation >= 0)
    {
        // The null pointer means offset 0 in the buffer bound above, so vertexBuffer must be bound
        // first. Stride 0 means the x, y pairs are tightly packed.
        glVertexAttribPointer ((GLuint) posInLocation, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray ((GLuint) posInLocation);
    }

    {
        // Held until the draw calls are issued, so the producer can neither swap nor delete paths
        // while they are being read.
        const juce::SpinLock::ScopedLockType sl (pathLock);
        // Read and cleared before the test below, so a frame that rebuilds for new geometry also
        // uses up the flag. A later publish sets it again for the next frame.
        const auto changed = pathsChanged.exchange (false);

        if (changed || geometryChanged)
        {
            const GLGeometry::NormalisedDeviceMapping mapping (mappedArea, target.getWidth(), th);

            for (auto* path : drawnPaths)
                if (path->hasDrawableSegments())
                    buildVertices (*path, mapping, vertices, vertexReserve);

            uploadVertices();
        }

        if (! drawnPaths.isEmpty() && posInLocation >= 0)
            drawPaths();
    }

    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindVertexArray ((GLuint) previousVertexArray);
    glUseProgram ((GLuint) previousProgram);

    if (scissor)
        glDisable (GL_SCISSOR_TEST);
}

// Every path's vertices, one after another, go into the one buffer once per change;
// frames in between draw what the buffer holds.
void OpenGLLineDrawer::uploadVertices()
{
    size_t total = 0;

    for (auto* path : drawnPaths)
        total += path->vertexDataSize;

    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) total, nullptr, GL_DYNAMIC_DRAW);
    size_t offset = 0;

    // The order and the skipping of empty paths must match drawPaths, which finds each path by
    // counting vertices. With 3 and then 5 vertices, the second path starts at byte 24 here and at
    // vertex 3 there.
    for (auto* path : drawnPaths)
    {
        if (path->vertexDataSize == 0)
            continue;

        glBufferSubData (GL_ARRAY_BUFFER, (GLintptr) offset, (GLsizeiptr) path->vertexDataSize, path->vertexData.get());
        offset += path->vertexDataSize;
    }
}

void OpenGLLineDrawer::drawPaths()
{
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable (GL_BLEND);
    GLint first = 0;

    for (auto* path : drawnPaths)
    {
        if (path->vertexDataSize == 0)
            continue;

        glBindVertexArray (vertexArray);
        glUseProgram (program);

        for (const auto& call : path->drawCalls)
        {
            GLfloat savedWidth = 1.0f;
            GLfloat range[2] = { 1.0f, 1.0f };
            glGetFloatv (GL_LINE_WIDTH, &savedWidth);
            glGetFloatv (GL_ALIASED_LINE_WIDTH_RANGE, range);
            // Interpolates within the range the driver reports: with a range of 1 to 10, a
            // lineWidth of 0.5 gives 5.5, and 0 gives the narrowest line.
            glLineWidth (range[0] + (range[1] - range[0]) * call.lineWidth);
            glEnable (GL_LINE_SMOOTH);

            const auto c = call.colour;
            glUniform4f (colorLocation, c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
            glDrawArrays ((GLenum) call.primitive, first, path->vertexCount);

            glLineWidth (savedWidth);
            glDisable (GL_LINE_SMOOTH);
        }

        first += path->vertexCount;
    }

    glDisable (GL_BLEND);
}

void OpenGLLineDrawer::cachedNewOpenGLContextCreated()
{
    const auto vertexShader = glCreateShader (GL_VERTEX_SHADER);
    const auto fragmentShader = glCreateShader (GL_FRAGMENT_SHADER);
    glShaderSource (vertexShader, 1, &passThrough_vert, nullptr);
    glShaderSource (fragmentShader, 1, &plainColour_frag, nullptr);
    glCompileShader (vertexShader);
    glCompileShader (fragmentShader);

    program = glCreateProgram();
    glAttachShader (program, vertexShader);
    glAttachShader (program, fragmentShader);
    glLinkProgram (program);
    // Shaders attached to a program are only marked for deletion, and go when the program is
    // deleted.
    glDeleteShader (vertexShader);
    glDeleteShader (fragmentShader);

    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (1, &vertexBuffer);

    if (auto* wc = windowContext)
        contextGeneration = wc->contextGeneration.load();

    // New GL objects hold no vertices yet.
    targetArea = {};
    // Empty areas differ from those of any non-empty target, so the next frame refills the new
    // buffer even if no path has been published since.
    mappedArea = {};
}

void OpenGLLineDrawer::deleteGLObjects (GLuint vertexArrayToDelete, GLuint vertexBufferToDelete, GLuint programToDelete)
{
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;

    if (vertexArrayToDelete != 0)
        glDeleteVertexArrays (1, &vertexArrayToDelete);

    if (vertexBufferToDelete != 0)
        glDeleteBuffers (1, &vertexBufferToDelete);

    if (programToDelete != 0)
        glDeleteProgram (programToDelete);
}

void OpenGLLineDrawer::cachedOpenGLContextClosing()
{
    // Also reached on the message thread after the context is gone: GL objects
    // then died with it and only the names are dropped.
    deleteGLObjects (vertexArray, vertexBuffer, program);
    vertexArray = vertexBuffer = program = 0;
}

void OpenGLLineDrawer::leaveRenderer()
{
    if (hasLeftRenderer())
        return;

    auto* wc = windowContext;
    CachedImageComponent::leaveRenderer();

    // Taking the names and leaving 0 behind keeps a later cachedOpenGLContextClosing from deleting
    // the same objects a second time.
    const auto va = std::exchange (vertexArray, 0u);
    const auto vb = std::exchange (vertexBuffer, 0u);
    const auto pr = std::exchange (program, 0u);

    if (wc == nullptr || ! wc->context.isAttached() || (va == 0 && vb == 0 && pr == 0))
        return;

    // A queued job outlives a context only when the context is recreated while
    // attached; the names then belong to objects of the new context.
    wc->addGLJob ([wc, generation = contextGeneration, va, vb, pr] (juce::OpenGLContext&)
    {
        // Uses only captured copies and a static method, not the drawer, which may be destroyed
        // before the job runs.
        if (wc->contextGeneration.load() == generation)
            deleteGLObjects (va, vb, pr);
    });
}
} // namespace zov
