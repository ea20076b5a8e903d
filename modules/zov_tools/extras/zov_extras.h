#pragma once

// Headers of this layer, in dependency order.
#include "debug/zov_debug.h"
#include "draggable/zov_draggable.h"
#include "waveform/zov_waveform.h"
#include "glass/zov_glass.h"
#include "convolution/zov_convolution.h"
#include "analyser/zov_analyser.h"
