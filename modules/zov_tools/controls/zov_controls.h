#pragma once

// Headers of this layer, in dependency order.
#include "sliders/zov_sliders.h"
#include "filmstrip/zov_filmstrip.h"
#include "popup/zov_popup.h"
#include "meters/zov_meters.h"
#include "attachments/zov_attachments.h"
#include "gain/zov_gain.h"
