#pragma once

// Headers of this layer, in dependency order.
#include "debug/zov_debug.h"
#include "draggable/zov_draggable.h"
