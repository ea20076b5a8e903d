#pragma once

// Headers of this topic, in dependency order.
#include "LineShaders.h"
#include "RenderedPath.h"
#include "OpenGLLineDrawer.h"
