// Sources of this layer, included by include_zov_tools.cpp.
#include "debug/zov_debug.cpp"
#include "draggable/zov_draggable.cpp"
#include "waveform/zov_waveform.cpp"
#include "glass/zov_glass.cpp"
#include "convolution/zov_convolution.cpp"
#include "analyser/zov_analyser.cpp"
