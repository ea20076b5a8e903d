/*
 * Lays out the content at an unzoomed base size, zooms it with a transform on masterComponent, and
 * sizes the window to the base size times the scale. Window size changes arrive in resized, which
 * runs the layout before the OpenGL side's own resize step. While resizeBlocked is set, the layout
 * is skipped but scale and base size are still stored. Teardown has to run while the derived
 * editor is whole, because timers, pending actions and the render thread can still call into it.
 */
namespace zov
{
Editor::Editor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    repaintAction.function = [this] { repaintPulse(); };
    // At 18 pulses a second this is 1000 / 18 = 55.6, cut to 55 ms.
    repaintAction.interval = int (1000.0f / repaintFps);
    repaintAction.start();

    addAndMakeVisible (masterComponent);
    blackPane = std::make_unique<BlackPane>();
    popUpDisplayManager.display->addCachedAndMakeVisible (&masterComponent, this, false);
    addComponentListener (blackPane.get());
    windowContext.setTargetComponent (*this);
    setResizable (false, false);
}

Editor::~Editor()
{
    // Too late to protect the derived editor's members: its destructor forgot the call.
    jassert (tornDown);
    tearDownEditor();
}

void Editor::tearDownEditor()
{
    // The derived destructor's call does the work; the repeat from ~Editor finds the flag set and
    // returns.
    if (std::exchange (tornDown, true))
        return;

    repaintAction.stop();
    delayedActions.reset();
    resizeEndActions.reset();
    asyncResizeActions.reset();

    // A zoom walk must not reach an editor whose members are being destroyed.
    if (registered)
        unregisterInstance();

    windowContext.release();
    setLookAndFeel (nullptr);
    removeComponentListener (blackPane.get());
}

void Editor::resized()
{
    if (resizeBlocked)
        return;

    runEditorResizeStep();
    masterRendererResized();
}

void Editor::runEditorResizeStep()
{
    masterComponent.setBounds (masterComponent.getX(), masterComponent.getY(), baseWidth, baseHeight);

    {
        // The lock covers just the copy that getMasterBounds reads on other threads; editorResized
        // then runs outside it.
        const juce::SpinLock::ScopedLockType sl (masterBoundsLock);
        laidOutMasterBounds = masterComponent.getBounds();
    }

    editorResized();
}

juce::Rectangle<int> Editor::getMasterBounds()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return masterComponent.getBounds();

    const juce::SpinLock::ScopedLockType sl (masterBoundsLock);
    return laidOutMasterBounds;
}

juce::Rectangle<int> Editor::scaledBaseSize() const
{
    // Rounds outwards so that no scaled edge is cut off: a base of 801 by 400 at 1.25 gives
    // 1001.25 by 500, hence a window of 1002 by 500.
    return juce::Rectangle<float> ((float) baseWidth, (float) baseHeight)
        .transformedBy (juce::AffineTransform::scale (scaleFactor))
        .getSmallestIntegerContainer();
}

void Editor::setScaleFactor (float newScale)
{
    if (! isUsableScale (newScale) || approximatelyEqualJuce8 (newScale, windowContext.scaleFactor.load()))
        return;

    if (! resizeBlocked)
    {
        showBlackPane();
        windowContext.blank = true;
    }

    scaleFactor = newScale;
    windowContext.scaleFactor = newScale;
    masterComponent.setTransform (juce::AffineTransform::scale (newScale));

    if (resizeBlocked)
        return;

    // A component's width and height leave out its transform, so these are unzoomed sizes although
    // the new scale is already set.
    baseWidth = masterComponent.getWidth();
    baseHeight = masterComponent.getHeight();

    const auto size = scaledBaseSize();
    setSize (size.getWidth(), size.getHeight());
    // setSize leads to resized only when the whole-pixel size changes; this call also covers a new
    // scale that rounds to the same window size.
    masterRendererResized();
}

void Editor::setScaleFactorAsyncInternal (float newScale)
{
    delayedActions.addAction (asyncScaleDelaySeconds, [this, newScale] { setScaleFactor (newScale); }, asyncScaleCheckMilliseconds);
}

void Editor::setBaseSize (int width, int height)
{
    baseWidth = width;
    baseHeight = height;

    const auto size = scaledBaseSize();
    setSize (size.getWidth(), size.getHeight());

    if (! resizeBlocked)
        signalAsyncResize();
}

void Editor::showBlackPane()
{
    blackPane->setBounds (0, 0, juce::jmax (getWidth(), blackPane->getWidth()), juce::jmax (getHeight(), blackPane->getHeight()));
    addAndMakeVisible (*blackPane);
    blackPane->toFront (false);
}

void Editor::hideBlackPane()
{
    blackPane->setVisible (false);
}

void Editor::repaintPulse()
{
    if (isVisible() && ! getBounds().isEmpty() && windowContext.wantsFrame (minimumFrameIntervalMs))
        repaint (0, 0, 1, 1);
}
} // namespace zov
