#pragma once

// Headers of this layer, in dependency order.
#include "lanes/zov_lanes.h"
#include "filters/zov_filters.h"
#include "taps/zov_taps.h"
#include "dynamics/zov_dynamics.h"
#include "stages/zov_stages.h"
