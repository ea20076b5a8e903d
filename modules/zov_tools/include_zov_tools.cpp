// The module's one translation unit: every layer's sources are compiled here.
#include "include_zov_tools.h"

#include "core/zov_core.cpp"
#include "dsp/zov_dsp.cpp"
#include "rendering/zov_rendering.cpp"
#include "controls/zov_controls.cpp"
#include "look/zov_look.cpp"
#include "editor/zov_editor.cpp"

#if ZOV_TOOLS_EXTRAS
 #include "extras/zov_extras.cpp"
#endif
