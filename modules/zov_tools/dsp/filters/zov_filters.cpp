// Sources of this topic.
#include "SynchronousCoefficients.cpp"
#include "MultiStateFilter.cpp"
