#pragma once

// Headers of this topic, in dependency order.
#include "StageKernels.h"
#include "SilentSwitch.h"
#include "GainProcessor.h"
#include "Limiter.h"
#include "MidSideEncoder.h"
#include "StereoModeProcessor.h"
