// Sources of this layer, included by include_zov_tools.cpp.
#include "debug/zov_debug.cpp"
#include "draggable/zov_draggable.cpp"
