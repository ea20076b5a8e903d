#pragma once

// Headers of this layer, in dependency order.
#include "VectorKnob.h"
#include "ZOVLookBase.h"
#include "ZOVLook_V2.h"
#include "ZOVLook.h"
