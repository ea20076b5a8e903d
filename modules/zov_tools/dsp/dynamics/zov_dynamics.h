#pragma once

// Headers of this topic, in dependency order.
#include "FastDecibels.h"
#include "GainComputerKernels.h"
#include "DynamicsProcessor.h"
#include "StereoCompressor.h"
