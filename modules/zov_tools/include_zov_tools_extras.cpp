// The extras layer as a translation unit of its own, for a target that uses
// shared code compiled without it (the extras' tests on Linux).
#include "include_zov_tools.h"

#if ! ZOV_TOOLS_EXTRAS
 #error "Compile this file with ZOV_TOOLS_EXTRAS=1"
#endif

#include "extras/zov_extras.cpp"
