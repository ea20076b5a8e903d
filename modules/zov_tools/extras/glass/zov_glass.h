#pragma once

// Headers of this topic.
#include "Glass.h"
