#pragma once

// Headers of this topic, in dependency order.
#include "Lanes.h"
#include "InstructionSet.h"
