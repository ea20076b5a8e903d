#pragma once

// Headers of this topic, in dependency order.
#include "ToolbarServices.h"
#include "ToolbarMessages.h"
#include "WebLinks.h"
#include "ZoomLevels.h"
#include "PresetMenu.h"
#include "ToolbarSettingsMenu.h"
#include "TopToolbar.h"
#include "PluginMainToolbar.h"
