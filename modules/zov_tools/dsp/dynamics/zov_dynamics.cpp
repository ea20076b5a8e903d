// Sources of this topic.
#include "DynamicsProcessor.cpp"
