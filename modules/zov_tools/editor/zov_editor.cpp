// Sources of this layer, included by include_zov_tools.cpp.
#include "base/zov_base.cpp"
