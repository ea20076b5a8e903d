#pragma once

// Headers of this layer, in dependency order.
#include "presets/zov_presets.h"
