/*
 * Computes pixel rectangles from the content's bounds, starting with the band area, from which
 * most of the other parts take an edge. Positions are truncated as they are derived, so a part
 * that starts at another's right edge leaves no gap. The gain control and the cutoff boxes have
 * their own functions, which take bounds already computed.
 */
#include "EditorLayout.h"

namespace
{
// Design-grid units of the parts.
constexpr double bandAreaX = 75.0, bandAreaWidth = 875.0;
// The width and height are scaled with the content, but the inset is used as whole pixels at every
// size.
constexpr double limiterWidth = 120.0, limiterHeight = 40.0, limiterInset = 10.0;
constexpr double bandPanelWidth = 345.0;
constexpr double gainControlX = 13.0, gainControlY = 10.0, gainControlHeight = 680.0;
constexpr float gainControlWidth = 52.0f;
constexpr double logoWidth = 470.0;
constexpr double bandMeterWidth = 25.0;
constexpr float logoPictureX = 30.0f, logoPictureY = 8.0f, logoPictureWidth = 400.0f, logoPictureHeight = 55.0f;

// The toolbar spans x 540..1290 of the grid and the top tenth of the content.
constexpr float toolbarX = 540.0f / (float) EditorLayout::gridWidth;
constexpr float toolbarWidth = 750.0f / (float) EditorLayout::gridWidth;
constexpr float topStripShare = 0.1f;

int truncated (double v) noexcept { return (int) v; }
int truncatedF (float v) noexcept { return (int) v; }
} // namespace

int EditorLayout::baseWidth() noexcept { return truncatedF (sizeRatio * (float) gridWidth); }
int EditorLayout::baseHeight() noexcept { return truncatedF (sizeRatio * (float) gridHeight); }

EditorLayout::Parts EditorLayout::compute (juce::Rectangle<int> master, bool keyListened)
{
    // Of the master's position only y is used, and only for the logo; the other parts count from
    // the content's origin.
    const auto Y = master.getY();
    const auto W = (double) master.getWidth(), H = (double) master.getHeight();
    const auto gw = (double) gridWidth, gh = (double) gridHeight;

    Parts p;

    // The source panel takes the seventh of the height under the band area.
    const auto bandHeight = keyListened ? truncated (0.9 * H - truncated (H / 7.0)) : truncated (6.0 * H / 7.0);
    // At 1093 x 560 this is x 59, y 56, width 699 and height 480. With a band key-listened the
    // height is 504 - 80 = 424, so the area ends at 480, the y at which the source panel starts.
    p.bandArea = { truncated (bandAreaX * W / gw), truncated (0.1 * H), truncated (bandAreaWidth * W / gw), bandHeight };
    const auto& B = p.bandArea;

    const auto limiterW = limiterWidth * W / gw;
    // In the same example the right edge is 758 and the scaled width 95.9, so x is 758 - 105.9,
    // truncated to 652.
    p.limiterSelector = { truncated (B.getRight() - (limiterW + limiterInset)), B.getY() + (int) limiterInset,
                          truncated (limiterW), truncated (limiterHeight * H / gh) };

    p.bandPanel = { B.getRight(), B.getY(), truncated (bandPanelWidth * W / gw), truncated (0.9 * H) };
    p.sourcePanel = { B.getX(), truncated (6.0 * H / 7.0), B.getWidth(), truncated (H / 7.0) };

    const auto gainY = truncated (gainControlY * H / gh);
    // The width is 41 pixels whatever the master's width, while the height follows the master: 544
    // of 560, with 8 left above and below.
    const auto gainW = truncatedF (sizeRatio * gainControlWidth);
    const auto gainH = truncated (gainControlHeight * H / gh);
    p.inputGainControl = { truncated (gainControlX * W / gw), gainY, gainW, gainH };
    p.outputGainControl = { truncated (p.bandPanel.getRight() + gainControlX * W / gw), gainY, gainW, gainH };

    p.logo = { B.getX(), Y, truncated (logoWidth * W / gw), truncated (0.1 * H) };
    // These coordinates are relative to the logo component and fixed by sizeRatio: the picture is
    // 320 x 44 at 24, 6.
    p.logoPicture = { truncatedF (logoPictureX * sizeRatio), truncatedF (logoPictureY * sizeRatio),
                      truncatedF (logoPictureWidth * sizeRatio), truncatedF (logoPictureHeight * sizeRatio) };

    // As Component::setBoundsRelative places it in the content.
    const auto Wf = (float) master.getWidth(), Hf = (float) master.getHeight();
    p.toolbar = { juce::roundToInt (toolbarX * Wf), 0, juce::roundToInt (toolbarWidth * Wf), juce::roundToInt (topStripShare * Hf) };

    // Half of the band area's height, so the meter shrinks from 240 to 212 when a band is
    // key-listened.
    p.bandMeter = { B.getX(), B.getY(), truncated (bandMeterWidth * W / gw), truncated (B.getHeight() * 0.5) };

    return p;
}

juce::Rectangle<int> EditorLayout::cutoffDisplay (juce::Rectangle<int> bandArea, float normalisedCutoff, int windowWidth)
{
    const auto width = (float) windowWidth / (float) cutoffDisplayWidthDivisor;
    // With the band area at x 59 and 699 wide, a cutoff at 0.5 in a 1093 wide window gives 59 +
    // 349.5 - 36.4, so the box starts at 372 and is 72 wide.
    const auto x = (float) bandArea.getX() + normalisedCutoff * (float) bandArea.getWidth() - width / 2.0f;
    return { truncatedF (x), bandArea.getBottom(), truncatedF (width), cutoffDisplayHeight };
}

EditorLayout::GainControlParts EditorLayout::gainControl (juce::Rectangle<int> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // half stays fractional for the sums below, while hi is the whole-pixel size of a light: a
    // width of 41 gives 20.5 and 20.
    const auto half = (float) w * 0.5f;
    const auto hi = truncatedF (half);

    GainControlParts p;

    // The lights sit one light-height down; the strip above them stays empty.
    p.leftLight = { 0, hi, hi, hi };
    p.rightLight = { hi, hi, hi, hi };

    // For 41 x 544 at the origin, t is 43, the readout takes 20, top is 63 and rest is 481. The
    // jmin calls keep the remaining height from going negative in low bounds.
    const auto t = juce::jmin (h, truncatedF (2.0f * half + 2.0f));
    p.levelReadout = { x, y + t, w, juce::jmin (h - t, hi) };
    const auto top = y + t + p.levelReadout.getHeight();
    auto rest = h - t - p.levelReadout.getHeight();

    const auto boxHeight = juce::jmin (truncatedF (1.5f * half), rest);
    rest -= boxHeight;
    // Continuing the example, 30 pixels are reserved and the fader keeps 451. The box starts at
    // 514 but is only 20 high, so 10 pixels stay free under it.
    p.valueBox = { x, top + rest, w, juce::jmin (boxHeight, hi) };

    const auto meterWidth = juce::jmin (w, hi);
    p.fader = { x, top, w, rest };
    p.leftMeter = { x, top, meterWidth, rest };
    // The right meter takes the odd pixel: 20 and 21 for a width of 41.
    p.rightMeter = { x + meterWidth, top, w - meterWidth, rest };
    return p;
}
