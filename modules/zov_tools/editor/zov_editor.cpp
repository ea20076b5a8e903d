// Sources of this layer, included by include_zov_tools.cpp.
#include "presets/zov_presets.cpp"
