// Sources of this layer, included by include_zov_tools.cpp.
#include "painting/zov_painting.cpp"
#include "opengl/zov_opengl.cpp"
#include "cached/zov_cached.cpp"
#include "lines/zov_lines.cpp"
#include "plots/zov_plots.cpp"
