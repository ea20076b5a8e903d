#pragma once

// Headers of this layer, in dependency order.
#include "Juce8Compat.h"
