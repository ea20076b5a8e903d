#pragma once

// Headers of this layer, in dependency order.
#include "convolution/zov_convolution.h"
#include "analyser/zov_analyser.h"
