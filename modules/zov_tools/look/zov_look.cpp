// Sources of this layer, included by include_zov_tools.cpp.
#include "VectorKnob.cpp"
#include "ZOVLookBase.cpp"
#include "ZOVLook_V2.cpp"
#include "ZOVLook.cpp"
