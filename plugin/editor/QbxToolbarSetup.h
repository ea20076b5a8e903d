#pragma once

#include "QbxToolbar.h"

class QuillonAudioProcessor;

/** Connects the toolbar to the processor: presets save the processor's state and
    load through it, the current preset is the one the processor's state holds, the
    settings menu ends with the plug-in's option items, and the labels are centred. The callbacks hold the processor, which outlives the editor
    and its toolbar. */
struct QbxToolbarSetup
{
    static void styleToolbarLabel (juce::Label& label);

    static void connect (QbxToolbar& toolbar, QuillonAudioProcessor& processor);

    /** The buttons' embedded pictures: the round zoom button shows magenta under the
        mouse, the preset box and the four buttons their hover pictures. */
    static void setArtwork (QbxToolbar& toolbar);
};
