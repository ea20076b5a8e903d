// Sources of this topic.
#include "WideLanes.cpp"
#include "SynchronousCoefficients.cpp"
#include "FilterSectionSet.cpp"
#include "MultiStateFilter.cpp"
