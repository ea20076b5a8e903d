#pragma once

// Headers of this topic.
#include "PopMenuAt.h"
#include "TreeMenuItems.h"
