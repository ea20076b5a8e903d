// Sources of this topic.
#include "LabelCached.cpp"
#include "PopUpDisplay.cpp"
#include "PopUpDisplayManager.cpp"
