// Sources of this topic.
#include "GainComputerKernels.cpp"
#include "DynamicsProcessor.cpp"
