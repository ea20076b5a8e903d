/*
 * Draws the bands with their cutoffs, gains and gain reduction, and turns mouse drags into
 * parameter writes. Painting is driven by polling: a timer gathers the values that affect the
 * drawing into one array and repaints when it differs from the last one. A mouse press fixes the
 * target and the grab offset, drags write through one gesture, and the release ends it. Parameter
 * callbacks may come from any thread and touch nothing but the soloed band; the tree callback
 * holds the key-listened band and the gain origin.
 */
#include "MultiBandInterface.h"

#include "BandArtwork.h"

namespace
{
const juce::Colour gridLineColour { 0x26d3d3d3 };
const juce::Colour gridLabelColour { 0xa6d3d3d3 };
const juce::Colour dimmingCover { 0xb2808080 };
const juce::Colour muteCover { 0x80808080 };
const juce::Colour dimmedBar { 0xff808080 };
constexpr juce::uint8 hoverCoverAlpha = 0x59;

struct GridLine
{
    // In the parameter's own unit (Hz or dB); it becomes a position through the parameter's range
    // when painted.
    float value;
    const char* label;
};

const GridLine frequencyGrid[] { { 50, "50" }, { 100, "100" }, { 200, "200" }, { 400, "400" },
                                 { 1000, "1K" }, { 2500, "2.5K" }, { 5000, "5K" }, { 10000, "10K" } };

const GridLine decibelGrid[] { { -36, "-36dB" }, { -24, "-24dB" }, { -18, "-18dB" }, { -12, "-12dB" },
                               { -9, "-9dB" }, { -6, "-6dB" }, { -3, "-3dB" }, { 0, "0dB" },
                               { 3, "+3dB" }, { 6, "+6dB" }, { 9, "+9dB" }, { 12, "+12dB" } };

/** A band index as stored, or none for anything outside the bands (a damaged state). */
int bandOrNone (int index) noexcept
{
    return index == Bands::clampIndex (index) ? index : Bands::none;
}
} // namespace

MultiBandInterface::MultiBandInterface (juce::AudioProcessorValueTreeState& parametersToUse, juce::ValueTree tree,
                                        const std::vector<zov::SignalTap<float>*>& gainReductionTaps)
    : parameters (parametersToUse),
      rootTree (std::move (tree)),
      cutoffs (parametersToUse)
{
    for (int b = 0; b < Bands::count; ++b)
    {
        dotImages.push_back (BandArtwork::dot (b));
        greyDotImages.push_back (BandArtwork::greyDot (b));
    }

    addAsListenerToTree (rootTree);

    parameters.addParameterListener (ParameterIDs::soloBand, this);
    // The listener reports later changes only, so the starting value has to be read here.
    if (auto* solo = parameters.getRawParameterValue (ParameterIDs::soloBand))
        soloedBand = bandOrNone ((int) solo->load());

    for (int k = 0; k < CutoffSet::count; ++k)
    {
        cutoffParameters.push_back (&cutoffs.parameter (k));
        parameters.addParameterListener (cutoffNames[(size_t) k], this);
    }

    // The first cutoff's range places the whole frequency grid, so the grid agrees with the cutoff
    // lines as long as the cutoffs share one range.
    frequencyRange = cutoffParameters.front()->getNormalisableRange();

    for (int b = 0; b < Bands::count; ++b)
    {
        const auto gainID = ParameterIDs::ofBand (b, ParameterIDs::bandGain);
        bandGainParameters.push_back (parameters.getParameter (gainID));
        jassert (bandGainParameters.back() != nullptr);
        parameters.addParameterListener (gainID, this);

        // The store returns null for an unknown ID; isOn reads that as off.
        bypassValues.push_back (parameters.getRawParameterValue (ParameterIDs::ofBand (b, ParameterIDs::bypass)));
        muteValues.push_back (parameters.getRawParameterValue (ParameterIDs::ofBand (b, ParameterIDs::mute)));

        // Added even when the band has no tap, so that a band index is always a valid meter index.
        auto& meter = gainReductionMeters.emplace_back();
        if ((size_t) b < gainReductionTaps.size() && gainReductionTaps[(size_t) b] != nullptr)
            meter.reader = std::make_unique<zov::SignalTap<float>::Reader> (*gainReductionTaps[(size_t) b]);
    }

    gainRange = bandGainParameters.front()->getNormalisableRange();
    // Started last, once the vectors that the callback indexes are filled.
    startTimer (repaintIntervalMs);
}

MultiBandInterface::~MultiBandInterface()
{
    // A component destroyed in the middle of a drag must still close its gesture.
    dragGesture.end();

    // Callbacks can arrive on another thread, so every registration is undone before the members
    // are destroyed.
    for (auto* p : cutoffParameters)
        parameters.removeParameterListener (p->getParameterID(), this);

    for (auto* p : bandGainParameters)
        parameters.removeParameterListener (p->getParameterID(), this);

    parameters.removeParameterListener (ParameterIDs::soloBand, this);
    gainReductionMeters.clear();
}

//==============================================================================
BandLayout::CutoffPositions MultiBandInterface::cutoffPositions() const
{
    BandLayout::CutoffPositions x {};

    // The normalised value is the share of the width: 0.25 in a width of 700 is x 175.
    for (size_t k = 0; k < x.size(); ++k)
        x[k] = area.getWidth() * cutoffParameters[k]->getValue();

    return x;
}

float MultiBandInterface::gainLineY (int band) const
{
    // A higher gain lies higher up: a normalised 0.75 is a quarter of the way down.
    return (1.0f - bandGainParameters[(size_t) band]->getValue()) * area.getHeight();
}

bool MultiBandInterface::isDimmed (int band) const
{
    const auto solo = soloedBand.load();
    // A key-listened band replaces the soloed one as the band left bright, but nothing is dimmed
    // unless a band is soloed. With band 2 soloed and band 4 key-listened, every band except 4 is
    // dimmed.
    const auto reference = keyListenedBand != Bands::none ? keyListenedBand : solo;
    return solo != Bands::none && band != reference;
}

bool MultiBandInterface::isOn (const std::vector<std::atomic<float>*>& switches, int band) const
{
    const auto* value = switches[(size_t) band];
    // Switches are stored as floats, so the halfway point separates off from on.
    return value != nullptr && value->load() > 0.5f;
}

juce::Rectangle<float> MultiBandInterface::gainReductionBar (int band) const
{
    const auto h = (double) area.getHeight();
    const auto v = gainReductionMeters[(size_t) band].value();
    const auto zeroLine = (1.0 - (double) gainRange.convertTo0to1 (0.0f)) * h;
    // Mode 0 hangs the bar from the 0 dB line, other modes from the band's gain line. That line is
    // cut to a whole pixel just as paintBand cuts it, so the bar starts on the line.
    const auto origin = gainOriginMode == 0 ? zeroLine : (double) (int) gainLineY (band);
    // The length is the distance from the 0 dB line to the line for v, positive downwards. If 0 dB
    // maps to 0.75 and v to 0.5 at a height of 400, the lines are at 100 and 200 and the length is
    // 100.
    const auto length = (1.0 - (double) gainRange.convertTo0to1 (v)) * h - zeroLine;

    if (length == 0.0)
        return {};

    const auto edges = BandLayout::bandEdges (band, cutoffPositions(), area.getWidth());
    // A rectangle needs its upper edge, which for an upward bar is the far end and not the origin.
    const auto top = length >= 0.0 ? origin : origin + length;
    return { edges.getStart(), (float) top, edges.getLength(), (float) std::abs (length) };
}

//==============================================================================
void MultiBandInterface::resized()
{
    area = getLocalBounds().toFloat();
}

MultiBandInterface::Picture MultiBandInterface::currentPicture() const
{
    // Whatever paint depends on has to be put here, or a change in it would not lead to a repaint.
    // The assertion at the end checks that the values exactly fill the array, so adding one means
    // enlarging Picture too.
    Picture picture {};
    auto next = picture.begin();
    const auto put = [&next] (float v) { *next++ = v; };
    const auto flag = [&put] (bool b) { put (b ? 1.0f : 0.0f); };

    for (auto* cutoff : cutoffParameters)
        put (cutoff->getValue());

    for (int b = 0; b < Bands::count; ++b)
    {
        put (bandGainParameters[(size_t) b]->getValue());
        put (gainReductionMeters[(size_t) b].value());
        flag (isOn (bypassValues, b));
        flag (isOn (muteValues, b));
    }

    put ((float) soloedBand.load());
    put ((float) keyListenedBand);
    put ((float) gainOriginMode);
    put ((float) hoveredIndex);
    flag (isOverBand);
    flag (isOverCutoff);
    flag (isMouseOver);
    put (area.getWidth());
    put (area.getHeight());

    jassert (next == picture.end());
    return picture;
}

void MultiBandInterface::repaintIfChanged()
{
    const auto picture = currentPicture();

    // An exact comparison is enough, because unchanged inputs give identical floats.
    if (picture == shownPicture)
        return;

    shownPicture = picture;
    repaint();
}

void MultiBandInterface::timerCallback()
{
    repaintIfChanged();
}

// Cutoff and gain changes need no work here: their values are read from the parameters when the
// next picture is taken.
void MultiBandInterface::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: the host's audio thread under automation.
    if (parameterID == ParameterIDs::soloBand)
        soloedBand = bandOrNone ((int) newValue);
}

void MultiBandInterface::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Neither branch repaints; the timer notices the new value in the next picture.
    if (property == keyListenBandIdt)
        keyListenedBand = bandOrNone ((int) tree[property]);
    else if (property == gainOriginIdt)
        gainOriginMode = (int) tree[property];
}

//==============================================================================
void MultiBandInterface::paint (juce::Graphics& g)
{
    // The grid goes first so that the bands and their translucent covers lie over it.
    paintGrids (g);

    const auto cutoffX = cutoffPositions();

    for (int b = 0; b < Bands::count; ++b)
        paintBand (g, b, cutoffX);
}

void MultiBandInterface::paintGrids (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    for (const auto& line : frequencyGrid)
    {
        const auto x = (float) w * frequencyRange.convertTo0to1 (line.value);
        g.setColour (gridLineColour);
        g.drawVerticalLine ((int) x, 0.0f, (float) h);
        g.setColour (gridLabelColour);
        // The box ends at the line and the text is right-aligned, so the label stands just left of
        // its line: for x 300 it spans 228 to 300.
        g.drawText (line.label, (int) (x - 72.0f), h - 24, 72, 12, juce::Justification::right, true);
    }

    for (const auto& line : decibelGrid)
    {
        const auto y = (1.0f - gainRange.convertTo0to1 (line.value)) * (float) h;
        g.setColour (gridLineColour);
        g.drawHorizontalLine ((int) y, 0.0f, (float) w);
        g.setColour (gridLabelColour);
        // Starting 6 pixels above the line centres the 12 pixel high label on it.
        g.drawText (line.label, w - 60, (int) (y - 6.0f), 45, 12, juce::Justification::right, true);
    }
}

void MultiBandInterface::paintBand (juce::Graphics& g, int b, const BandLayout::CutoffPositions& cutoffX)
{
    const auto w = area.getWidth(), h = area.getHeight();
    const auto edges = BandLayout::bandEdges (b, cutoffX, w);
    const auto region = BandLayout::bandRegion (b, cutoffX, w, getHeight());
    const auto colour = bandColours[(size_t) b];
    const auto lineY = (float) (int) gainLineY (b);

    // Band b draws the cutoff at its right edge; the last band ends at the component's edge and
    // has none.
    if (b < CutoffSet::count)
    {
        const auto x = cutoffX[(size_t) b];
        g.setColour (juce::Colours::white);
        g.drawLine (x, 0.0f, x, h, isOverCutoff && hoveredIndex == b ? 5.0f : 2.0f);
    }

    auto lineColour = juce::Colours::white;

    // The hovered index survives the mouse leaving, so isMouseOver is what removes the cover then.
    if (isOverBand && hoveredIndex == b && isMouseOver)
    {
        g.setColour (colour.withAlpha (hoverCoverAlpha));
        g.fillRect (region);
        lineColour = colour;
    }

    g.setColour (lineColour);
    g.drawLine (edges.getStart(), lineY, edges.getEnd(), lineY, 2.0f);

    // The order from here on decides what stays readable: dimming covers the lines but not the
    // dot, muting covers the dot as well, and the gain reduction bar is drawn over both.
    const auto dimmed = isDimmed (b);

    if (dimmed)
    {
        g.setColour (dimmingCover);
        g.fillRect (region);
    }

    const auto& dot = isOn (bypassValues, b) ? greyDotImages[(size_t) b] : dotImages[(size_t) b];
    // Measured on the coloured picture even when the grey one is drawn, so bypassing does not
    // change the offset used for centring.
    const auto d = (float) dotImages[(size_t) b].getWidth();
    const auto centreX = (edges.getStart() + edges.getEnd()) * 0.5f;

    if (dot.isValid())
        g.drawImageAt (dot, (int) (centreX - d * 0.5f), (int) (lineY - d * 0.5f));

    if (isOn (muteValues, b))
    {
        g.setColour (muteCover);
        g.fillRect (region);
    }

    const auto bar = gainReductionBar (b);

    if (! bar.isEmpty())
    {
        // The gradient runs from transparent at the bar's origin to full colour at its tip, and
        // negative values grow downwards, so their origin is the top edge.
        const auto downwards = gainReductionMeters[(size_t) b].value() < 0.0f;
        const auto origin = downwards ? bar.getY() : bar.getBottom();
        const auto end = downwards ? bar.getBottom() : bar.getY();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00ffffff), edges.getStart(), origin,
                                                 dimmed ? dimmedBar : colour, edges.getStart(), end, false));
        g.fillRect (bar);
    }
}

//==============================================================================
void MultiBandInterface::updateHover (float mouseX)
{
    const auto hover = BandLayout::hitTest (mouseX, cutoffPositions());
    // The index counts cutoffs or bands depending on the flags set next, so it must not be used
    // without them; it is -1 when nothing is hit.
    hoveredIndex = hover.index;
    isOverCutoff = hover.isCutoff();
    isOverBand = hover.isBand();

    if (isOverCutoff)
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    else if (isOverBand)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void MultiBandInterface::mouseMove (const juce::MouseEvent& e)
{
    // The hover stays what it was at the press for the whole drag.
    if (! e.mods.isAnyMouseButtonDown())
        updateHover (e.position.x);

    // Shows a new hover at once instead of at the next timer tick.
    repaintIfChanged();
}

void MultiBandInterface::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
}

void MultiBandInterface::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
}

void MultiBandInterface::mouseDown (const juce::MouseEvent& e)
{
    // A press with no move before it (a touch, a window opened under the mouse) finds
    // its target here.
    updateHover (e.position.x);

    // Clamping leaves a valid index as it is, so a difference means there is nothing to grab. The
    // indexing below relies on this.
    if (hoveredIndex != Bands::clampIndex (hoveredIndex))
        return;

    const auto grabbed = isOverCutoff ? juce::Point<float> (cutoffPositions()[(size_t) hoveredIndex], area.getHeight() * 0.5f)
                                      : juce::Point<float> (e.position.x, gainLineY (hoveredIndex));
    // Keeps the target from jumping to the mouse: a cutoff at 100 pressed at 105 gives an offset
    // of 5, and a drag to 125 moves it to 120. For a band the x offset is zero and only y matters.
    dragOffset = e.position - grabbed;

    // Pressing a band also makes it the current one, which the band chooser picks up through its
    // tree listener.
    if (isOverBand)
        rootTree.setProperty (currentBandIndexIdt, hoveredIndex, nullptr);
}

void MultiBandInterface::mouseDrag (const juce::MouseEvent& e)
{
    // A press without movement writes nothing, so a plain click selects a band without changing
    // its gain.
    if (! e.mouseWasDraggedSinceMouseDown() || hoveredIndex == -1)
        return;

    const auto p = e.position - dragOffset;

    if (isOverCutoff)
    {
        const auto k = hoveredIndex;
        auto& parameter = cutoffs.parameter (k);
        // This first limit works in pixels and still allows a neighbour's exact position; the
        // clamp in Hz that follows moves the value strictly inside, onto a legal step.
        const auto proportion = BandLayout::cutoffDragProportion (k, p.x, cutoffPositions(), area.getWidth());

        // A value the processor would refuse is not written at all.
        if (const auto hz = cutoffs.clampBetweenNeighbours (k, parameter.convertFrom0to1 (proportion)))
            dragGesture.write (parameter, parameter.convertTo0to1 (*hz));
    }
    else if (isOverBand)
    {
        // The proportion is already the normalised value, so no conversion through the gain range
        // is needed.
        dragGesture.write (*bandGainParameters[(size_t) hoveredIndex], BandLayout::gainDragProportion (p.y, area.getHeight()));
    }

    repaintIfChanged();
}

void MultiBandInterface::mouseUp (const juce::MouseEvent&)
{
    dragGesture.end();
}

void MultiBandInterface::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isOverBand && hoveredIndex == Bands::clampIndex (hoveredIndex))
    {
        // Any gesture left open by the presses is closed first, so the reset is not written inside
        // a drag.
        dragGesture.end();
        // Resets the gain to 0 dB, converted because parameters are written as normalised values.
        ParameterGesture::writeOnce (*bandGainParameters[(size_t) hoveredIndex], gainRange.convertTo0to1 (0.0f));
    }

    repaintIfChanged();
}
