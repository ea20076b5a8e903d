#pragma once

// Headers of this layer, in dependency order.
#include "base/zov_base.h"
