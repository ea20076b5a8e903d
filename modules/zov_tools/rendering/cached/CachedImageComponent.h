#pragma once

namespace zov
{
/** A component that draws its look once into a cached image and afterwards only
    copies it, until told its look changed. Without an OpenGL context JUCE paints the
    image; with one, the render thread redraws it into a frame-buffer image when a
    repaint is pending, copies its texture into every frame (or paints
    straight into the frame with continuous rendering). With useGL the Drawer draws
    each frame itself.

    A class derived from this calls leaveRenderer() first in its destructor; one that
    forgets is reported when it is destroyed (OpenGLSubRenderer::lateLeaveReporter). */
template <typename Base, bool useGL = false, typename Drawer = int>
class CachedImageComponent : public TimedPainter<Base>,
                             public CachedImageComponentBase,
                             public PopUpDisplayHolder
{
public:
    template <typename... Args>
    explicit CachedImageComponent (Args&&... args)
        : TimedPainter<Base> (std::forward<Args> (args)...),
          painter (*this, [this] (juce::Graphics& g, juce::Rectangle<int> area) { cachedImagePaint (g, area); })
    {
        Base::setPaintingIsUnclipped (false);
    }

    ~CachedImageComponent() override
    {
        leaveRenderer();
    }

    //==============================================================================
    void paint (juce::Graphics& g) override
    {
        if (openGLContextLive.load() || ! this->softwarePainting.load())
            return;

        if (painter.needsRedraw.exchange (false))
            painter.redrawImage (false, {}, {}, 1.0f);

        if (painter.image.isValid() && ! g.isClipEmpty())
            g.drawImageTransformed (painter.image, juce::AffineTransform());
    }

    void signalPaint (bool full) override
    {
        painter.needsRedraw.exchange (true);

        if (full)
            this->repaintRequested.exchange (true);

        openGLRepaintPending.exchange (true);
        requestFrame();
        paintSignaled();
    }

    void addCachedAndMakeVisible (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster, bool visible) override
    {
        jassert (parentComponent != nullptr);
        parentComponent->addChildComponent (this);

        const auto glVisibleBefore = glVisible.load();
        const auto wasVisible = Base::isVisible();

        Base::setVisible (visible);
        // glVisible keeps the value it had before the call.
        storeGLVisibility (glVisibleBefore, visible, wasVisible);

        setMasterRenderer (newMaster, parent == nullptr);
        switchToOpenGLIfContextRuns();
        addedToComponentAndRenderer (parentComponent, newMaster);
    }

    void setContinuousRendering (bool on) override
    {
        continuousRendering.exchange (on);
        signalPaint (true);
    }

    void masterRendererSet() override
    {
        for (auto* child : children)
        {
            if (auto* cached = dynamic_cast<CachedImageComponentBase*> (child))
            {
                auto* asComponent = dynamic_cast<juce::Component*> (child);
                cached->addCachedAndMakeVisible (this, master, asComponent == nullptr || asComponent->isVisible());
            }
        }
    }

    void setUseOpenGL (bool use) override
    {
        painter.useOpenGL.exchange (use);
        signalPaint (true);
        this->softwarePainting.exchange (! use);
    }

    void contextResized() override
    {
        moved();
    }

    //==============================================================================
    /** Render thread: one frame of this component. */
    void renderOpenGL() override
    {
        auto* wc = windowContext;

        if (wc == nullptr)
            return;

        if (texture == nullptr)
            texture = std::make_unique<juce::OpenGLTexture>();

        renderScale = wc->scaleFactor.load() * currentRenderingScale();
        const auto renderBounds = getClipperBounds();

        if constexpr (useGL)
        {
            static_cast<Drawer*> (this)->renderDrawerFrame (renderBounds);
        }
        else
        {
            // Only a component switched to OpenGL belongs to the render thread; a
            // software one is still painted (and its image replaced) by the message thread.
            if (! openGLContextLive.load())
                return;

            const auto clip = getEffectiveClip();
            const auto pending = openGLRepaintPending.exchange (false);

            if (continuousRendering.load())
            {
                renderContinuousFrame (renderBounds, clip);
                return;
            }

            if (pending)
            {
                const auto image = painter.redrawImage (true, renderBounds, clip, renderScale);

                if (! image.isValid())
                {
                    // No frame buffer this time: skip the upload and the copy, retry next frame.
                    openGLRepaintPending.exchange (true);
                    requestFrame();
                    return;
                }

                // A frame-buffer image is copied from its own texture: reading it back
                // and uploading it again would cost a trip through memory per redraw.
                if (juce::OpenGLImageType::getFrameBufferFrom (image) == nullptr)
                    texture->loadImage (image);
            }

            if (! painter.image.isValid())
                return;

            copyTextureToFrame (renderBounds);
        }
    }

    //==============================================================================
    void resized() override
    {
        const auto unchanged = Base::getBounds() == getOpenGLBounds();
        setOpenGLBounds (Base::getBounds(), false);
        Base::resized();
        cachedResized();

        if (openGLContextLive.load() && ! unchanged)
            calculateContextClipBounds();

        signalPaint (true);
    }

    void moved() override
    {
        const auto unchanged = Base::getBounds() == getOpenGLBounds();
        setOpenGLBounds (Base::getBounds(), false);
        cachedMoved();
        signalPaint (true);

        if (openGLContextLive.load() && ! unchanged)
            calculateContextClipBounds();
    }

    void setVisible (bool visible) override
    {
        const auto wasVisible = Base::isVisible();
        Base::setVisible (visible);
        storeGLVisibility (visible, visible, wasVisible);
    }

    void visibilityChanged() override
    {
        if (Base::isVisible())
        {
            signalPaint (true);

            if (! glVisible.exchange (true))
                openGLVisibilityChanged (true);
        }
        else if (glVisible.exchange (false))
        {
            openGLVisibilityChanged (false);
        }

        cachedVisibilityChanged();
    }

    void openGLVisibilityChanged (bool) override {}

    void enablementChanged() override
    {
        Base::enablementChanged();
        signalPaint (true);
        cachedEnablementChanged (Base::isEnabled());
    }

    /** Render thread with the message thread held: switches to OpenGL mode. */
    void newOpenGLContextCreated() override
    {
        setUseOpenGL (true);
        openGLContextLive.exchange (true);

        if (auto* wc = windowContext)
            renderScale = wc->scaleFactor.load() * currentRenderingScale();

        painter.resetOpenGLImage (getOpenGLBounds());
        cachedNewOpenGLContextCreated();
        signalPaint (true);
        calculateContextClipBounds();
        OpenGLSubRenderer::newOpenGLContextCreated();
    }

    /** Render side, while the context is detached: back to software mode. */
    void openGLContextClosing() override
    {
        openGLContextLive.exchange (false);
        setUseOpenGL (false);
        painter.resetOpenGLImage();
        continuousImage.reset();
        cachedOpenGLContextClosing();

        if (texture != nullptr)
        {
            texture->release();
            texture.reset();
        }

        OpenGLSubRenderer::openGLContextClosing();
    }

    void calculateContextClipBounds() override
    {
        auto* wc = windowContext;

        if (master == nullptr || wc == nullptr || ! openGLContextLive.load())
            return;

        const auto b = getOpenGLBounds();
        auto* parentComponent = Base::getParentComponent();
        auto clipArea = parentComponent != nullptr ? parentComponent->getBounds() : b;

        if (parent != nullptr)
            clipArea = parent->getClipperBounds();

        const auto renderBounds = wc->getComponentClippingBoundsRelativeToGLRenderingTarget (this, b);
        auto clip = renderBounds;

        if (parent != nullptr)
            clip = clipArea;
        else if (parentComponent != nullptr && parentComponent != wc->attachedComponent)
            clip = wc->getComponentClippingBoundsRelativeToGLRenderingTarget (parentComponent, clipArea);

        setClipperRectangles (renderBounds, clip);
        signalPaint (true);

        // The list changes only on the message thread, which runs this walk or is
        // held by the message-manager lock; the try only keeps the drawing out.
        const juce::SpinLock::ScopedTryLockType sl (childLock);

        for (size_t i = 0; i < children.size(); ++i)
            children[i]->calculateContextClipBounds();
    }

    void toFrontCached() override
    {
        Base::toFront (true);
        toFrontOpenGL();
    }

    /** Sets the bounds the OpenGL side uses (and the component's own while it has none). */
    void setOpenGLBounds (juce::Rectangle<int> r, bool recalculateClip)
    {
        if (r.getWidth() <= 0 || r.getHeight() <= 0)
            return;

        if (Base::getWidth() <= 0 || Base::getHeight() <= 0)
            Base::setBounds (r);

        {
            const juce::ScopedLock sl (openGLBoundsLock);

            if (openGLBounds == r)
                return;

            openGLBounds = r;
        }

        const auto imageSize = painter.image.isValid() ? painter.image.getBounds().getBottomRight()
                                                       : juce::Point<int>();

        if (imageSize != juce::Point<int> (r.getWidth(), r.getHeight()) && ! painter.useOpenGL.load())
            painter.image = CachedImagePainter::makeSoftwareImage (r.getWidth(), r.getHeight(), false);

        if (openGLContextLive.load() && recalculateClip)
            calculateContextClipBounds();
    }

    /** Leaves the render thread's reach; an OpenGL image still held goes to the
        render thread to be freed where its context is current. */
    void leaveRenderer() override
    {
        if (hasLeftRenderer())
            return;

        auto* wc = windowContext;
        const auto native = wc != nullptr && wc->context.isAttached() && painter.useOpenGL.load();

        OpenGLSubRenderer::leaveRenderer();

        if (native && painter.image.isValid())
        {
            auto image = std::exchange (painter.image, juce::Image());
            wc->addGLJob ([image] (juce::OpenGLContext&) mutable { image = {}; });
        }
    }

    //==============================================================================
    // Hooks; all empty here.
    virtual void cachedImagePaint (juce::Graphics&, juce::Rectangle<int>) {}
    virtual void cachedResized() {}
    virtual void cachedMoved() {}
    virtual void cachedOpenGLContextClosing() {}
    virtual void cachedNewOpenGLContextCreated() {}
    virtual void cachedVisibilityChanged() {}
    virtual void cachedEnablementChanged (bool /*enabled*/) {}
    virtual void cachedInterceptsMouseOpenGLChanged (bool /*allowClicks*/, bool /*allowClicksOnChildren*/) {}
    virtual void paintSignaled() {}
    virtual void addedToComponentAndRenderer (juce::Component* /*parent*/, OpenGLMasterRenderer* /*master*/) {}

    //==============================================================================
    CachedImagePainter painter;
    std::atomic<bool> openGLRepaintPending { true };
    std::atomic<bool> continuousRendering { false };
    std::atomic<bool> openGLContextLive { false };
    /** Zoom factor times the context's rendering scale; render thread only. */
    float renderScale = 1.0f;

protected:
    static float currentRenderingScale()
    {
        if (auto* c = juce::OpenGLContext::getCurrentContext())
            return (float) c->getRenderingScale();

        return 1.0f;
    }

    /** Hides the JUCE component while the render tree keeps drawing it. */
    void hideKeepingOpenGLVisible()
    {
        const auto wasVisible = Base::isVisible();
        juce::Component::setVisible (false);
        storeGLVisibility (true, false, wasVisible);
    }

private:
    // JUCE reports no visibility change when it did not change; a children-only
    // renderer still lets its subclass know.
    void storeGLVisibility (bool glValue, bool visible, bool wasVisible)
    {
        if (glVisible.exchange (glValue) != glValue)
            openGLVisibilityChanged (glValue);

        if (visible == wasVisible && childrenOnly)
            cachedVisibilityChanged();
    }

    void requestFrame()
    {
        if (auto* wc = windowContext)
            wc->requestFrame();
    }

    // A component that joins after the context was announced missed the
    // announcement: it switches in the next frame that holds the message thread.
    void switchToOpenGLIfContextRuns()
    {
        auto* wc = windowContext;

        if (wc == nullptr || ! wc->isContextAnnounced() || openGLContextLive.load())
            return;

        juce::WeakReference<OpenGLSubRenderer> weak (this);
        wc->addLockedGLJob ([wc, weak] (juce::OpenGLContext&)
        {
            if (auto* r = dynamic_cast<CachedImageComponent*> (weak.get()))
                if (! r->openGLContextLive.load() && r->windowContext == wc)
                    r->newOpenGLContextCreated();
        });
    }

    void copyTextureToFrame (juce::Rectangle<int> renderBounds)
    {
        using namespace juce::gl;

        auto* context = juce::OpenGLContext::getCurrentContext();

        if (context == nullptr)
            return;

        const auto source = currentTextureSource();

        if (source.id == 0)
            return;

        glViewport (renderBounds.getX(), renderBounds.getY(), renderBounds.getWidth(), renderBounds.getHeight());
        glBindTexture (GL_TEXTURE_2D, source.id);
        setFilterForCopy (source.width, source.height, renderBounds);

        {
            // Waits out a setOpenGLBounds in progress.
            const juce::ScopedLock sl (openGLBoundsLock);
        }

        const juce::Rectangle<int> area (source.width, source.height);
        context->copyTexture (area, area, area.getWidth(), area.getHeight(), false);
        glBindTexture (GL_TEXTURE_2D, 0);
    }

    // A copy pixel for pixel samples texel centres, where filtering changes nothing but
    // its cost: a software rasteriser pays for it per pixel. Stretched copies stay smooth.
    static void setFilterForCopy (int textureWidth, int textureHeight, juce::Rectangle<int> target)
    {
        using namespace juce::gl;

        const auto filter = textureWidth == target.getWidth() && textureHeight == target.getHeight() ? GL_NEAREST : GL_LINEAR;
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    struct TextureSource
    {
        GLuint id = 0;
        int width = 0, height = 0;
    };

    // The cached image's own texture when it is a frame buffer, else its uploaded copy.
    TextureSource currentTextureSource() const
    {
        if (auto* frameBuffer = juce::OpenGLImageType::getFrameBufferFrom (painter.image))
            return { frameBuffer->getTextureID(), frameBuffer->getWidth(), frameBuffer->getHeight() };

        return { texture->getTextureID(), texture->getWidth(), texture->getHeight() };
    }

    // Paints into the reused image and copies it into the frame at the painted area
    // (GL target pixels), in physical pixels without the render scale.
    void renderContinuousFrame (juce::Rectangle<int> renderBounds, juce::Rectangle<int> clip)
    {
        using namespace juce::gl;

        auto* context = juce::OpenGLContext::getCurrentContext();

        if (master == nullptr || context == nullptr)
            return;

        const auto area = GLGeometry::continuousPaintArea (renderBounds, clip);

        if (! area.has_value())
            return;

        continuousImage.paint ({ area->getWidth(), area->getHeight() }, GLGeometry::continuousHookArea (*area), painter.paintFunction);
        continuousImage.upload (*texture);

        const juce::Rectangle<int> size (area->getWidth(), area->getHeight());
        glViewport (area->getX(), area->getY(), area->getWidth(), area->getHeight());
        texture->bind();
        setFilterForCopy (texture->getWidth(), texture->getHeight(), size);
        context->copyTexture (size, size, size.getWidth(), size.getHeight(), true);
        texture->unbind();
    }

    ContinuousFrameImage continuousImage;
};
} // namespace zov
