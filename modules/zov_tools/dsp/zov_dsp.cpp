// Sources of this layer, included by include_zov_tools.cpp.
#include "lanes/zov_lanes.cpp"
#include "filters/zov_filters.cpp"
#include "taps/zov_taps.cpp"
#include "dynamics/zov_dynamics.cpp"
#include "stages/zov_stages.cpp"
