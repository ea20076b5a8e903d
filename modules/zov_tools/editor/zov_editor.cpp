// Sources of this layer, included by include_zov_tools.cpp.
#include "base/zov_base.cpp"
#include "presets/zov_presets.cpp"
#include "menus/zov_menus.cpp"
#include "logo/zov_logo.cpp"
#include "toolbar/zov_toolbar.cpp"
