#pragma once

// Headers of this topic, in dependency order.
#include "WaveformTrackListener.h"
#include "WaveformTrack.h"
#include "WaveformRecorder.h"
#include "WaveformPathMaker.h"
#include "WaveformDisplayComponent.h"
#include "WaveformDisplayWaveform.h"
