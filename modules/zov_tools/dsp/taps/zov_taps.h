#pragma once

// Headers of this topic, in dependency order.
#include "TapReader.h"
#include "GainTap.h"
#include "SignalTap.h"
#include "MultiChannelTaps.h"
#include "FIFOContainer.h"
