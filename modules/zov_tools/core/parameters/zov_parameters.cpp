// Sources of this topic.
#include "zov_LogarithmicRange.cpp"
#include "zov_TypedNumber.cpp"
#include "zov_GuardedParameters.cpp"
#include "zov_SwitchParameter.cpp"
#include "zov_MetaAudioParameters.cpp"
