// Sources of this topic.
#include "InstructionSet.cpp"
