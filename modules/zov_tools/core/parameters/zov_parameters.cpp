// Sources of this topic.
#include "zov_LogarithmicRange.cpp"
#include "zov_SwitchParameter.cpp"
#include "zov_MetaAudioParameters.cpp"
