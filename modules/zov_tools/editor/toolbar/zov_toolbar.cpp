// Sources of this topic.
#include "ToolbarServices.cpp"
#include "WebLinks.cpp"
#include "ZoomLevels.cpp"
#include "PresetMenu.cpp"
#include "ToolbarSettingsMenu.cpp"
#include "TopToolbar.cpp"
#include "PluginMainToolbar.cpp"
