// Sources of this topic.
#include "FilterResponsePlotter.cpp"
