// Sources of this layer, included by include_zov_tools.cpp.
#include "services/zov_services.cpp"
#include "settings/zov_settings.cpp"
#include "parameters/zov_parameters.cpp"
