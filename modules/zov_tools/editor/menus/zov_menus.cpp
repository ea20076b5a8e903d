// Sources of this topic.
#include "TreeMenuItems.cpp"
