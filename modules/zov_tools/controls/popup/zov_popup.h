#pragma once

// Headers of this topic, in dependency order.
#include "LabelCached.h"
#include "PopUpDisplay.h"
#include "PopUpDisplayManager.h"
