#pragma once

// Headers of this topic, in dependency order.
#include "LibraryIdentifiers.h"
#include "ValueTreeHelpers.h"
#include "ZOVApplicationProperties.h"
#include "PluginWithDebugger.h"
