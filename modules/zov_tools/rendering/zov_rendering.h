#pragma once

// Headers of this layer, in dependency order.
#include "painting/zov_painting.h"
#include "opengl/zov_opengl.h"
#include "cached/zov_cached.h"
#include "lines/zov_lines.h"
#include "plots/zov_plots.h"
