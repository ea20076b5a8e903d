#pragma once

// Headers of this topic, in dependency order.
#include "DraggableControl.h"
