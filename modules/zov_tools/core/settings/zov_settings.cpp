// Sources of this topic.
#include "ValueTreeHelpers.cpp"
#include "ZOVApplicationProperties.cpp"
#include "PluginWithDebugger.cpp"
