#pragma once

// Headers of this layer, in dependency order.
#include "Juce8Compat.h"
#include "services/zov_services.h"
#include "settings/zov_settings.h"
#include "parameters/zov_parameters.h"
