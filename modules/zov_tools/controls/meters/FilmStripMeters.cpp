/*
 * Turns tap levels into frames of a film strip. Readers call setLevel, which Meter maps to a
 * position in the strip and PeakIndicator to one of three states. PeakIndicator keeps its latch
 * and its shown state in atomics. Once placed in a parent, its painter and pass-through become the
 * parent's children and the indicator itself hides.
 */
namespace zov
{
namespace FilmStrip
{
Meter::Meter()
{
    setName ("Film Strip Meter");
    painter.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (painter);
}

Meter::~Meter() = default;

void Meter::setTapToRead (GainTap<float>& tap)
{
    reader = makeLevelReader (tap, *this);
}

void Meter::setLevel (float v)
{
    // The root spreads out low levels: 0.01 lands at 0.1 and 0.25 at 0.5. Zero and negative values
    // bypass it, as the root of a negative is not a number.
    const auto s = v > 0.0f ? std::sqrt (v) : v;

    if (painter.showProportion (s))
        painter.signalPaint (true);
}

void Meter::resized()
{
    painter.setBounds (getLocalBounds());
}

//==============================================================================
PeakIndicator::PeakIndicator()
    : passThrough (*this)
{
    setName ("Film Strip Peak Indicator");
    painter.setInterceptsMouseClicks (false, false);
    painter.setVisible (true);
    addChildComponent (painter);
}

PeakIndicator::~PeakIndicator()
{
    leaveRenderer();
}

void PeakIndicator::setTapToRead (GainTap<float>& tap)
{
    reader = makeLevelReader (tap, *this);
}

void PeakIndicator::showState (int newState)
{
    // Storing and comparing in one step means repeated readings in the same state cause no
    // repaint.
    if (state.exchange (newState) == newState)
        return;

    painter.showProportion (juce::jmin ((float) newState * 0.5f, 1.0f));
    painter.signalPaint (true);
}

void PeakIndicator::setLevel (float v)
{
    if (v >= 1.0f)
    {
        // The latch outlasts the peak: readings of 0.5, 1.2, 0.5 show off, clipping, held.
        latched.exchange (true);
        showState (clipping);
    }
    else
    {
        showState (latched.load() ? held : off);
    }
}

void PeakIndicator::clear()
{
    latched.exchange (false);
    showState (off);
}

void PeakIndicator::mouseDown (const juce::MouseEvent&)
{
    clear();
}

void PeakIndicator::addCachedAndMakeVisible (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster, bool visible)
{
    setMasterRenderer (newMaster, visible);
    removeChildComponent (&painter);
    painter.addCachedAndMakeVisible (parentComponent, newMaster, visible);
    passThrough.setVisible (true);
    parentComponent->addAndMakeVisible (passThrough);
    passThrough.setBounds (getBounds());
    painter.setBounds (getBounds());
    painter.signalPaint (true);
    placedInParent = true;
    setVisible (false);

    bool onSelf = false, onChildren = false;
    getInterceptsMouseClicks (onSelf, onChildren);
    passThrough.setInterceptsMouseClicks (onSelf, onChildren);
}

void PeakIndicator::cachedResized()
{
    // After placement the painter is a sibling, so it needs bounds in the parent's coordinates;
    // before that it is a child and needs local ones.
    const auto area = placedInParent ? getBounds() : getLocalBounds();
    painter.setBounds (area);
    passThrough.setBounds (area);
}
} // namespace FilmStrip
} // namespace zov
