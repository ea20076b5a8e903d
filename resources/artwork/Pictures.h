#pragma once

#include "Lettering.h"
#include "Materials.h"

// Every picture of the editor, one function per family. Colours come in as the
// band colour to light or tint with.
namespace artwork
{
// Buttons.cpp
juce::Image keyListenLozenge (juce::Colour band, bool lit);
juce::Image roundButton (juce::Colour band, bool lit);
juce::Image powerButton (juce::Colour band, bool lit);
juce::Image toolbarButton (int width, bool lit);
juce::Image toolbarZoomButton (bool lit);
juce::Image bandDisc (const Lettering& lettering, int bandNumber, juce::Colour band, bool greyed);

// Wells.cpp
juce::Image valueBox (int width, int height);
juce::Image selectorWell();
juce::Image faderCap();
juce::Image indicatorLight();

// Knobs.cpp
juce::Image upperKnobStrip (juce::Colour arc);
juce::Image lowerKnobStrip (juce::Colour arc);

// Meter.cpp
juce::Image segmentMeterStrip (bool leftSide);

// Panels.cpp
juce::Image editorBackground();
juce::Image spectrumGlass();

// Logos.cpp
juce::Image productLogo (const Lettering& lettering);
juce::Image makerLogo (const Lettering& lettering);
} // namespace artwork
