/*
 * Paints one large picture sheet of the plugin's artwork: a mock-up of the whole editor on top,
 * and below it the picture families in rows with sample frames and states. The control positions,
 * frames and texts are literals in the code, so the sheet does not follow the real controls when
 * those move. Small helpers fetch a picture and hand it to draw(), which picks a frame and
 * stretches it into a rectangle. Within each half the order of calls is the stacking order, so
 * backgrounds come before the controls that lie on them.
 */
#include "ArtworkSheet.h"
#include "EmbeddedImages.h"
#include "SharedConstants.h"

namespace zov_test
{
namespace
{
// Pastes the name twice, so RMS_Box_png becomes BinaryData::RMS_Box_png and
// BinaryData::RMS_Box_pngSize. A misspelt picture name therefore fails to compile, unlike the
// family names given to variant(), which are strings looked up at run time.
#define QUILLON_PICTURE(resource) juce::ImageCache::getFromMemory (BinaryData::resource, BinaryData::resource##Size)

/** Variant `index` of a family of the embedded pictures (band order, the white knob last). */
juce::Image variant (const char* family, int index)
{
    // The index is not checked here, so callers must keep it within the family; the loops below
    // use 0 to 4 for bands and 0 to 5 for upper knobs.
    const auto* e = familyMembers (family)[(size_t) index];
    // ImageCache keys on the data's address, so the repeated calls in one paint can share a
    // decoded image.
    return juce::ImageCache::getFromMemory (e->data, e->size);
}

juce::Image upperKnob (int colour) { return variant ("upper knob", colour); }
juce::Image lowerKnob (int band) { return variant ("lower knob", band); }
juce::Image roundButton (int band, bool on) { return variant (on ? "button on" : "button off", band); }
juce::Image powerButton (int band, bool on) { return variant (on ? "power on" : "power off", band); }
juce::Image disc (int band, bool grey) { return variant (grey ? "grey band disc" : "band disc", band); }
// A negative band selects the single unlit picture, which belongs to no band; 0 and up select that
// band's lit one.
juce::Image keyListen (int band) { return band < 0 ? QUILLON_PICTURE (Key_Listen_png) : variant ("key listen lit", band); }

/** Draws picture (or frame k of its `frames`) stretched into r, as the editor's controls do. */
void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> r, int frames = 1, int k = 0)
{
    // Frames are stacked top to bottom with equal heights, so frame k starts k * h pixels down. k
    // must stay below frames, or the source area lies past the picture's end.
    const auto h = picture.getHeight() / frames;
    // This drawImage overload takes whole-number coordinates, so fractions in r are cut off: a
    // 52.5 wide disc is drawn 52 wide.
    g.drawImage (picture, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, k * h, picture.getWidth(), h);
}

// Leaves its font and colour set on g, so code that fills shapes afterwards has to set its own
// colour first.
void label (juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text, juce::Rectangle<float> r)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, r, juce::Justification::centred, false);
}

void caption (juce::Graphics& g, const juce::String& text, float x, float y)
{
    // The text is centred in a 300 wide box, so x is the box's left edge and not where the words
    // begin.
    label (g, myriadRegularFont.withHeight (13.0f), juce::Colour (0xff9aa0a8), text, { x, y, 300.0f, 16.0f });
}
} // namespace

ArtworkSheet::ArtworkSheet()
{
    setSize (sheetWidth, sheetHeight);
    // An opaque component promises to cover its whole area, which the fillAll at the start of
    // paint() does.
    setOpaque (true);
}

void ArtworkSheet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121315));
    paintEditor (g);
    paintFamilies (g);
}

void ArtworkSheet::paintEditor (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    draw (g, QUILLON_PICTURE (Qbx_Background_png), { 0.0f, 0.0f, 1367.0f, 700.0f });

    // Band area (75, 70, 875, 600): a dark spectrum backdrop under the glass, the band discs on it.
    const juce::Rectangle<float> bandArea (75.0f, 70.0f, 875.0f, 600.0f);
    // Both gradient points have x = 0, which makes it run straight down; the final false asks for
    // a linear gradient instead of a radial one.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0b0c0e), 0.0f, bandArea.getY(), juce::Colour (0xff050506), 0.0f, bandArea.getBottom(), false));
    g.fillRect (bandArea);
    juce::Path spectrum;
    spectrum.startNewSubPath (bandArea.getX(), bandArea.getBottom());
    // Starts from the bottom left corner and rises to y = 490 at x = 0, where both sines are zero.
    // The last step is x = 872, and the lines after the loop run to the bottom right corner and
    // close the shape for filling.
    for (float x = 0.0f; x <= bandArea.getWidth(); x += 4.0f)
        spectrum.lineTo (bandArea.getX() + x, bandArea.getBottom() - 180.0f - 120.0f * std::sin (x * 0.007f) * std::exp (-x * 0.0015f) - 25.0f * std::sin (x * 0.09f));
    spectrum.lineTo (bandArea.getRight(), bandArea.getBottom());
    spectrum.closeSubPath();
    // The alpha of 0x50 is about 31 %, so the dark gradient shows through the curve.
    g.setColour (juce::Colour (0x5042c1c7));
    g.fillPath (spectrum);
    draw (g, QUILLON_PICTURE (Large_spectrum_window_png), bandArea);
    for (int band = 0; band < 5; ++band)
    {
        // Centres run from x = 165 to 845 in steps of 170, while cy cycles through 270, 310 and
        // 350, so bands 3 and 4 repeat the heights of bands 0 and 1.
        const auto cx = bandArea.getX() + 90.0f + 170.0f * (float) band;
        const auto cy = bandArea.getY() + 200.0f + 40.0f * (float) (band % 3);
        g.setColour (juce::Colours::white);
        // Five segments of 175 fill the band area's 875 exactly. Each is 2 high around cy and
        // drawn before its disc, so the disc lies on top of the line.
        g.fillRect (bandArea.getX() + 175.0f * (float) band, cy - 1.0f, 175.0f, 2.0f);
        draw (g, disc (band, band == 2), juce::Rectangle<float> (52.5f, 52.5f).withCentre ({ cx, cy }));
    }

    // Band meter and limiter selector inside the band area.
    draw (g, QUILLON_PICTURE (Meter_Right_Cropped_png), { 75.0f, 70.0f, 25.0f, 300.0f }, 128, 90);
    draw (g, QUILLON_PICTURE (RMS_Box_png), { 820.0f, 80.0f, 120.0f, 40.0f });
    // The text box is 90 wide, not the full 120, so that it ends at x = 910, where the light
    // begins.
    label (g, myriadRegularFont.withHeight (15.0f), juce::Colours::white, "LIMITER", { 820.0f, 80.0f, 90.0f, 40.0f });
    draw (g, QUILLON_PICTURE (Indicator_light_png), { 910.0f, 88.0f, 24.0f, 24.0f }, 3, 2);

    // Logo and toolbar.
    draw (g, QUILLON_PICTURE (ZOV_Qbx_Logo_png), { 105.0f, 8.0f, 400.0f, 55.0f });
    const auto toolbarX = 540.0f;
    draw (g, QUILLON_PICTURE (Topbar_Round_Hover_png), { toolbarX + 10.0f, 15.0f, 40.0f, 40.0f });
    draw (g, QUILLON_PICTURE (Topbar_Button_Wide_png), { toolbarX + 61.0f, 5.0f, 140.0f, 55.0f });
    label (g, myriadRegularFont.withHeight (16.0f), juce::Colours::white, "Default", { toolbarX + 61.0f, 5.0f, 140.0f, 55.0f });
    const char* const captions[] { "SAVE", "SAVE AS", "LOAD", "SETTINGS" };
    for (int i = 0; i < 4; ++i)
    {
        // Buttons are 120 wide at a pitch of 128, which leaves gaps of 8; they start at x = 749,
        // 877, 1005 and 1133.
        const juce::Rectangle<float> r (toolbarX + 209.0f + 128.0f * (float) i, 5.0f, 120.0f, 55.0f);
        draw (g, i == 1 ? QUILLON_PICTURE (Topbar_Button_Hover_png) : QUILLON_PICTURE (Topbar_Button_png), r);
        label (g, myriadBoldFont.withHeight (15.0f), juce::Colours::white, captions[i], r);
    }

    // Gain controls in the fader wells: overage lights, fader cap.
    for (const float x : { 13.0f, 1308.0f })
    {
        draw (g, QUILLON_PICTURE (Indicator_light_png), { x, 35.0f, 25.0f, 25.0f }, 3, 0);
        // The second light shows frame 1 on the left side and frame 2 on the right, so together
        // with frame 0 above all three states appear.
        draw (g, QUILLON_PICTURE (Indicator_light_png), { x + 25.0f, 35.0f, 25.0f, 25.0f }, 3, x < 100.0f ? 1 : 2);
        draw (g, QUILLON_PICTURE (Slider_Cropped_png), { x + 11.0f, 330.0f, 31.0f, 61.0f });
    }

    // The band panel (950, 70, 345 x 630) with band 2 (green) displayed, as its layout places the controls.
    const juce::Point<float> panel (950.0f, 70.0f);
    // Counts from zero, as the picture families do; the channel box at the end of this method
    // therefore shows "3".
    const int band = 2;
    const char* const titles[] { "GAIN", "THRESHOLD", "RATIO", "PUNCH", "ATTACK", "HOLD", "RELEASE" };
    // The three arrays below and above run in parallel: entry k gives one knob's title, x offset
    // and frame. The first three are the large upper row, the other four the small lower row.
    const float knobX[] { 15, 133, 251, 15, 103, 186, 269 };
    const int knobFrame[] { 64, 30, 90, 127, 10, 50, 100 };
    for (int k = 0; k < 7; ++k)
    {
        const auto size = k < 3 ? 85.0f : 70.0f;
        // ArtworkScreenshotTest reads the pixel at (1100, 400), which lies inside the ATTACK
        // knob's rectangle, x 1053 to 1123 and y 367 to 437. Moving that knob changes what the
        // test sees.
        const juce::Rectangle<float> knob (panel.x + knobX[k], panel.y + (k < 3 ? 34.0f : 297.0f), size, size);
        draw (g, upperKnob (band), knob, 128, knobFrame[k]);
        // The title strip sits in the 20 units above the knob and is 15 wider on each side, so
        // long words fit. GAIN's knob at (965, 104) gets a strip from (950, 84), 115 wide.
        label (g, myriadBoldFont.withHeight (14.0f), juce::Colours::white, titles[k], knob.withY (knob.getY() - 20.0f).withHeight (20.0f).expanded (15.0f, 0.0f));
        const auto box = knob.withY (knob.getBottom()).withHeight (k < 3 ? 24.0f : 22.0f);
        draw (g, QUILLON_PICTURE (Knob_Input_Box_png), box);
        // The readout is made from the frame number just to have something to show: frame 64 gives
        // "32.0 dB", frame 127 gives "63.5".
        label (g, myriadRegularFont.withHeight (12.0f), juce::Colours::white, juce::String (knobFrame[k] * 0.5, 1) + (k == 0 ? " dB" : ""), box);
    }

    draw (g, QUILLON_PICTURE (Down_Expander_Box_png), { panel.x + 140.0f, panel.y + 173.0f, 189.0f, 44.0f });
    label (g, myriadRegularFont.withHeight (15.0f), juce::Colours::white, "COMPRESSOR", { panel.x + 140.0f, panel.y + 173.0f, 189.0f, 44.0f });
    draw (g, roundButton (band, false), { panel.x + 37.0f, panel.y + 165.0f, 40.0f, 40.0f });
    label (g, myriadRegularFont.withHeight (14.0f), juce::Colours::white, "R", { panel.x + 37.0f, panel.y + 165.0f, 40.0f, 40.0f });
    draw (g, powerButton (band, true), { panel.x + 26.0f, panel.y + 232.0f, 45.0f, 45.0f });

    draw (g, QUILLON_PICTURE (RMS_Box_png), { panel.x + 15.0f, panel.y + 461.0f, 90.0f, 39.0f });
    // Starts 20 above the box and is 20 high, so the heading ends exactly where the box begins.
    label (g, myriadRegularFont.withHeight (14.0f), juce::Colours::white, "RMS", { panel.x + 15.0f, panel.y + 441.0f, 90.0f, 20.0f });
    label (g, myriadRegularFont.withHeight (14.0f), juce::Colours::white, "12.0", { panel.x + 15.0f, panel.y + 461.0f, 90.0f, 39.0f });
    draw (g, QUILLON_PICTURE (Source_Input_Box_png), { panel.x + 120.0f, panel.y + 461.0f, 120.0f, 39.0f });
    label (g, myriadRegularFont.withHeight (14.0f), juce::Colours::white, "SOURCE", { panel.x + 120.0f, panel.y + 441.0f, 120.0f, 20.0f });
    label (g, myriadRegularFont.withHeight (14.0f), juce::Colours::white, "BAND", { panel.x + 120.0f, panel.y + 461.0f, 120.0f, 39.0f });
    draw (g, keyListen (band), { panel.x + 255.0f, panel.y + 461.0f, 90.0f, 39.0f });
    label (g, myriadRegularFont.withHeight (12.0f), juce::Colours::white, "KEY LISTEN", { panel.x + 264.0f, panel.y + 466.0f, 72.0f, 31.0f });

    const char* const toggles[] { "MUTE", "BYPASS", "SOLO" };
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> r (panel.x + 92.0f + 80.0f * (float) i, panel.y + 537.0f, 80.0f, 80.0f);
        draw (g, roundButton (band, i == 1), r);
        // Only BYPASS is drawn switched on, with full white text; the other two use white at about
        // 70 % (alpha 0xb2).
        label (g, dinFont.withHeight (14.0f), i == 1 ? juce::Colours::white : juce::Colour (0xb2ffffff), toggles[i], r.translated (0.0f, 3.0f));
    }
    draw (g, QUILLON_PICTURE (Channel_Select_Box_png), { panel.x + 27.0f, panel.y + 545.0f, 60.0f, 60.0f });
    label (g, myriadRegularFont.withHeight (24.0f), bandColours[(size_t) band], juce::String (band + 1), { panel.x + 27.0f, panel.y + 545.0f, 60.0f, 60.0f });
}

void ArtworkSheet::paintFamilies (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // A running top edge for the rows: the offsets below are relative to its current value, so
    // changing one step shifts what follows. The last row of boxes ends at editorHeight + 740,
    // which the sheet's height has to cover.
    auto y = (float) editorHeight + 14.0f;

    caption (g, "Upper knobs, frames 0 / 64 / 127", 10.0f, y);
    caption (g, "Lower knobs, frames 0 / 64 / 127", 700.0f, y);
    y += 18.0f;
    for (int colour = 0; colour < 6; ++colour)
        for (int f = 0; f < 3; ++f)
        {
            const auto x = 10.0f + (float) (colour % 2) * 330.0f + (float) f * 105.0f;
            // Gives frames 0, 64 and 127; without the subtraction the third would be 128, one past
            // the last. Colours fill two columns and three rows, so colour 5 lands in column 1,
            // row 2.
            draw (g, upperKnob (colour), { x, y + (float) (colour / 2) * 105.0f, 100.0f, 100.0f }, 128, f * 64 - (f == 2 ? 1 : 0));
        }
    for (int band = 0; band < 5; ++band)
        for (int f = 0; f < 3; ++f)
        {
            // Five bands wrap after three columns: band 4 goes to column 1 of the second row. Two
            // rows of 75 take 150, just above the captions at y + 152.
            const auto x = 700.0f + (float) (band % 3) * 220.0f + (float) f * 70.0f;
            draw (g, lowerKnob (band), { x, y + (float) (band / 3) * 75.0f, 68.0f, 68.0f }, 128, f * 64 - (f == 2 ? 1 : 0));
        }

    caption (g, "Meters, frames 0 / 32 / 64 / 96 / 127", 700.0f, y + 152.0f);
    for (int i = 0; i < 5; ++i)
    {
        // i * 32 reaches 128 for the last meter, so jmin holds it at frame 127.
        draw (g, QUILLON_PICTURE (Meter_Left_Cropped_png), { 700.0f + 70.0f * (float) i, y + 170.0f, 28.0f, 277.5f }, 128, juce::jmin (127, i * 32));
        draw (g, QUILLON_PICTURE (Meter_Right_Cropped_png), { 730.0f + 70.0f * (float) i, y + 170.0f, 28.0f, 277.5f }, 128, juce::jmin (127, i * 32));
    }

    caption (g, "Indicator light, frames 0 / 1 / 2", 1060.0f, y + 152.0f);
    for (int f = 0; f < 3; ++f)
        draw (g, QUILLON_PICTURE (Indicator_light_png), { 1060.0f + 100.0f * (float) f, y + 170.0f, 100.0f, 100.0f }, 3, f);
    draw (g, QUILLON_PICTURE (Slider_Cropped_png), { 1080.0f, y + 290.0f, 32.0f, 62.0f });
    draw (g, QUILLON_PICTURE (Channel_Select_Box_png), { 1130.0f, y + 295.0f, 52.0f, 52.0f });
    draw (g, QUILLON_PICTURE (Topbar_Round_png), { 1200.0f, y + 298.0f, 45.0f, 45.0f });
    draw (g, QUILLON_PICTURE (Topbar_Round_Hover_png), { 1255.0f, y + 298.0f, 45.0f, 45.0f });

    // Clears the upper knobs, which end at y + 310, but not the meters, which reach about y + 447.
    // The rows that follow fit beside them because the button columns end at x = 685 and the
    // meters begin at 700.
    y += 330.0f;
    caption (g, "Buttons off / on, key listen, power off / on, band discs", 10.0f, y);
    y += 18.0f;
    for (int band = 0; band < 5; ++band)
    {
        // A column is 136 wide and holds an off and on pair of 65 each with a gap of 1.
        const auto x = 10.0f + 136.0f * (float) band;
        draw (g, roundButton (band, false), { x, y, 65.0f, 65.0f });
        draw (g, roundButton (band, true), { x + 66.0f, y, 65.0f, 65.0f });
        draw (g, keyListen (band), { x + 23.0f, y + 70.0f, 90.0f, 40.0f });
        draw (g, powerButton (band, false), { x, y + 115.0f, 65.0f, 65.0f });
        draw (g, powerButton (band, true), { x + 66.0f, y + 115.0f, 65.0f, 65.0f });
        draw (g, disc (band, false), { x + 20.0f, y + 185.0f, 42.0f, 42.0f });
        draw (g, disc (band, true), { x + 70.0f, y + 185.0f, 42.0f, 42.0f });
    }
    // Passes -1 to get the unlit picture, which the loop above cannot show.
    draw (g, keyListen (-1), { 1150.0f, y + 40.0f, 90.0f, 40.0f });

    caption (g, "Toolbar buttons, value boxes, logos", 10.0f, y + 240.0f);
    draw (g, QUILLON_PICTURE (Topbar_Button_png), { 10.0f, y + 258.0f, 140.0f, 55.0f });
    draw (g, QUILLON_PICTURE (Topbar_Button_Hover_png), { 155.0f, y + 258.0f, 140.0f, 55.0f });
    draw (g, QUILLON_PICTURE (Topbar_Button_Wide_png), { 300.0f, y + 258.0f, 155.0f, 55.0f });
    draw (g, QUILLON_PICTURE (Topbar_Button_Wide_Hover_png), { 460.0f, y + 258.0f, 155.0f, 55.0f });
    draw (g, QUILLON_PICTURE (Down_Expander_Box_png), { 10.0f, y + 320.0f, 180.0f, 40.0f });
    draw (g, QUILLON_PICTURE (HP_LP_Input_Box_png), { 195.0f, y + 320.0f, 105.0f, 40.0f });
    draw (g, QUILLON_PICTURE (Knob_Input_Box_png), { 305.0f, y + 325.0f, 80.0f, 30.0f });
    draw (g, QUILLON_PICTURE (RMS_Box_png), { 390.0f, y + 320.0f, 85.0f, 40.0f });
    draw (g, QUILLON_PICTURE (Source_Input_Box_png), { 480.0f, y + 320.0f, 120.0f, 40.0f });
    draw (g, QUILLON_PICTURE (ZOV_Qbx_Logo_png), { 700.0f, y + 140.0f, 403.0f, 52.0f });
    // Comes from another resource namespace than the one QUILLON_PICTURE is tied to, so it is
    // fetched directly. drawImageAt keeps the picture's own size instead of stretching it.
    g.drawImageAt (juce::ImageCache::getFromMemory (zov::ZOVBinaryData::corvanelogo_png, zov::ZOVBinaryData::corvanelogo_pngSize),
                   700, (int) y + 220);
}
} // namespace zov_test
