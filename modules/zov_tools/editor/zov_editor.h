#pragma once

// Headers of this layer, in dependency order.
#include "base/zov_base.h"
#include "presets/zov_presets.h"
#include "menus/zov_menus.h"
#include "logo/zov_logo.h"
#include "toolbar/zov_toolbar.h"
