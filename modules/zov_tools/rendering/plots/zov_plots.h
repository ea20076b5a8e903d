#pragma once

// Headers of this topic, in dependency order.
#include "PlottableFilter.h"
#include "FilterResponsePlotter.h"
