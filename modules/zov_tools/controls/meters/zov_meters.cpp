// Sources of this topic.
#include "VectorMeter.cpp"
#include "FilmStripMeters.cpp"
#include "LevelDisplay.cpp"
