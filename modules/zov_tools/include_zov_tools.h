/*
 BEGIN_JUCE_MODULE_DECLARATION

  ID:                 zov_tools
  vendor:             corvane
  version:            2.0.6
  name:               zov tools
  description:        Shared DSP, state, rendering and control classes of corvane's plug-ins.
  dependencies:       juce_audio_utils, juce_dsp, juce_opengl, juce_gui_extra
  license:            GPL-3.0-or-later

 END_JUCE_MODULE_DECLARATION
*/

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_opengl/juce_opengl.h>

// Each layer has its own aggregate header; lower layers come first.
#include "core/zov_core.h"
#include "dsp/zov_dsp.h"
#include "rendering/zov_rendering.h"
#include "controls/zov_controls.h"
#include "look/zov_look.h"
#include "editor/zov_editor.h"

/** Config: ZOV_TOOLS_EXTRAS
    Compiles the extras layer (waveform display, debug console, convolution
    splitter, draggable control, glass, alternative analyser). Only the Windows
    deliverables and the extras' tests hold it; nothing else constructs them.
*/
#ifndef ZOV_TOOLS_EXTRAS
 #define ZOV_TOOLS_EXTRAS 0
#endif

#if ZOV_TOOLS_EXTRAS
 #include "extras/zov_extras.h"
#endif
