// Sources of this topic.
#include "Glass.cpp"
