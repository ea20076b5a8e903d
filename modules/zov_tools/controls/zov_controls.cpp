// Sources of this layer, included by include_zov_tools.cpp.
#include "sliders/zov_sliders.cpp"
#include "filmstrip/zov_filmstrip.cpp"
#include "popup/zov_popup.cpp"
#include "meters/zov_meters.cpp"
#include "attachments/zov_attachments.cpp"
#include "gain/zov_gain.cpp"
