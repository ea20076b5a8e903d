#pragma once

// Headers of this layer, in dependency order.
#include "waveform/zov_waveform.h"
#include "glass/zov_glass.h"
