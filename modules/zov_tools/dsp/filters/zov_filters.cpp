// Sources of this topic.
#include "SynchronousCoefficients.cpp"
#include "FilterSectionSet.cpp"
#include "MultiStateFilter.cpp"
