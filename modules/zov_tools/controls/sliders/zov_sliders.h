#pragma once

// Headers of this topic, in dependency order.
#include "SliderUpdater.h"
#include "ToggleImageButton.h"
