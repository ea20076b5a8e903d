/*
 * Listens to the mouse over the watched component and steers one PopUpDisplay. mouseEnter finds
 * the holder, merges its options over the defaults and starts the delay timer. Enter, move and
 * permitted drag events queue positions, and the repeating move timer uses only the newest.
 * mouseExit clears just the manager's own holder, which stops the queuing; the display keeps its
 * holder until a later mouseEnter changes it.
 */
namespace zov
{
PopUpDisplayManager::PopUpDisplayManager (juce::Component* watchedComponent)
    : display (std::make_unique<PopUpDisplay>()),
      watched (watchedComponent)
{
    defaultOptions.textColour = juce::Colours::black;
    defaultOptions.justification = juce::Justification::left | juce::Justification::top;
    defaultOptions.offset = juce::Point<int> (8, 8);
    defaultOptions.delayMs = 50;
    defaultOptions.boundingComponent = watchedComponent;
    defaultOptions.showWhileDragging = false;
    currentOptions.setOptions (defaultOptions);

    // With true, events from nested children arrive too, in the child's own coordinates;
    // relativePosition converts them.
    if (watched != nullptr)
        watched->addMouseListener (this, true);

    delayAction.function = [this] { showAfterDelay(); };
    delayAction.interval = 50;
    moveAction.function = [this] { moveToLatestPosition(); };
    moveAction.interval = moveIntervalMs;
    moveAction.start();
}

PopUpDisplayManager::~PopUpDisplayManager()
{
    // Both timers stop first, as their functions capture this and use the display.
    moveAction.stop();
    delayAction.stop();

    if (watched != nullptr)
        watched->removeMouseListener (this);
}

juce::Point<int> PopUpDisplayManager::relativePosition (const juce::MouseEvent& e) const
{
    if (watched == nullptr)
        return e.getPosition();

    const auto p = e.getEventRelativeTo (watched).position;
    return { (int) p.x, (int) p.y };
}

void PopUpDisplayManager::queue (juce::Point<int> p)
{
    positions.push (std::move (p));
}

void PopUpDisplayManager::mouseEnter (const juce::MouseEvent& e)
{
    // Drops a show still pending for the previous component. Entering a second control 30 ms after
    // the first cancels the first one's 50 ms wait, and startIfNotRunning below can begin a fresh
    // one.
    delayAction.stop();
    const auto position = relativePosition (e);
    auto* component = e.eventComponent;

    if (component == nullptr)
        return;

    // A pass-through lies over the control it serves, so the holder to look for is its target.
    if (auto* pass = dynamic_cast<MouseEventPassThrough*> (component))
        component = pass->target;

    auto* holder = dynamic_cast<PopUpDisplayHolder*> (component);

    // Passing null empties the text, and that hides the display.
    if (holder == nullptr || ! holder->popUpEnabled)
    {
        display->setCurrentPopUpDisplay (nullptr);
        return;
    }

    display->toFrontCached();
    currentHolder = holder;
    // Defaults go in first, so the holder's options have the last word.
    currentOptions.setOptions (defaultOptions);
    currentOptions.setOptions (holder->popUpOptions);
    display->setCurrentPopUpDisplay (holder);

    if (currentOptions.textColour.has_value())
        display->label.setColour (juce::Label::textColourId, *currentOptions.textColour);

    if (currentOptions.font.has_value() && display->label.getFont() != *currentOptions.font)
        display->label.setFont (*currentOptions.font);

    // setCurrentPopUpDisplay has just shown any non-empty text; hiding it again leaves the showing
    // to the delay.
    display->setVisible (false);
    queue (position);

    if (currentOptions.delayMs.has_value())
    {
        // Zero or negative delays become 1 ms.
        delayAction.interval = juce::jmax (1, *currentOptions.delayMs);
        delayAction.startIfNotRunning();
    }
}

void PopUpDisplayManager::mouseMove (const juce::MouseEvent& e)
{
    if (currentHolder != nullptr)
        queue (relativePosition (e));
}

void PopUpDisplayManager::mouseDrag (const juce::MouseEvent& e)
{
    // An option left unset counts as no, so dragging moves the pop-up only when asked for.
    if (currentHolder != nullptr && currentHolder->popUpEnabled && currentOptions.showWhileDragging.value_or (false))
        queue (relativePosition (e));
}

void PopUpDisplayManager::mouseExit (const juce::MouseEvent&)
{
    currentHolder = nullptr;
}

void PopUpDisplayManager::showAfterDelay()
{
    display->setVisible (true);
    // The action repeats by itself; stopping it here makes it fire once per start.
    delayAction.stop();
}

juce::Rectangle<int> PopUpDisplayManager::placePopUp (juce::Point<int> pointer, juce::Rectangle<int> current,
                                                      const PopUpDisplayOptions& options, juce::Component* watchedComponent)
{
    // Starting from the current place means options with neither offset nor justification leave
    // the pop-up where it is.
    auto x = current.getX(), y = current.getY();
    const auto w = current.getWidth(), h = current.getHeight();
    const auto offset = options.offset.value_or (juce::Point<int>());

    if (options.offset.has_value())
    {
        x = pointer.x + offset.x;
        y = pointer.y + offset.y;
    }

    if (options.justification.has_value())
    {
        const juce::Justification f (*options.justification);

        // Left wins over the other horizontal flags and keeps pointer plus offset. For a pointer
        // at 100, width 60 and offset 8, left gives 108, right gives 32 and centred gives 70. The
        // vertical flags work the same way, with top winning.
        if (! f.testFlags (juce::Justification::left))
        {
            if (f.testFlags (juce::Justification::right))
                x = pointer.x - w - offset.x;
            else if (f.testFlags (juce::Justification::horizontallyCentred))
                x = pointer.x - w / 2;
        }

        if (! f.testFlags (juce::Justification::top))
        {
            if (f.testFlags (juce::Justification::bottom))
                y = pointer.y - h - offset.y;
            else if (f.testFlags (juce::Justification::verticallyCentred))
                y = pointer.y - h / 2;
        }
    }

    juce::Rectangle<int> result (x, y, w, h);

    if (options.boundingComponent.has_value() && *options.boundingComponent != nullptr)
    {
        auto* bounding = *options.boundingComponent;
        auto area = bounding->getLocalBounds();

        // Pointer and result are in the watched component's coordinates, so the bounds of any
        // other component are converted to them.
        if (watchedComponent != nullptr && bounding != watchedComponent)
            area = watchedComponent->getLocalArea (bounding, area);

        // In an area 200 wide, a pop-up 60 wide at x 170 moves back to 140. One wider than the
        // area starts at its left edge and is cut to its width; jmax keeps the upper limit from
        // falling below the lower.
        result = { juce::jlimit (area.getX(), area.getX() + juce::jmax (0, area.getWidth() - w), x),
                   juce::jlimit (area.getY(), area.getY() + juce::jmax (0, area.getHeight() - h), y),
                   juce::jmin (w, area.getWidth()),
                   juce::jmin (h, area.getHeight()) };
    }

    return result;
}

void PopUpDisplayManager::moveToLatestPosition()
{
    juce::Point<int> pointer;

    // A tick with nothing queued changes neither text nor place.
    if (! positions.takeLatest (pointer))
        return;

    // The text first, so the placement uses the size that fits it.
    if (auto* holder = display->getCurrentHolder())
        display->updateText (holder->popUpText.get());

    display->setBounds (placePopUp (pointer, display->getBounds(), currentOptions, watched));
}
} // namespace zov
