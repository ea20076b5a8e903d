// Sources of this layer, included by include_zov_tools.cpp.
#include "convolution/zov_convolution.cpp"
#include "analyser/zov_analyser.cpp"
