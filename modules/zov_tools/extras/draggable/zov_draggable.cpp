// Sources of this topic.
#include "DraggableControl.cpp"
