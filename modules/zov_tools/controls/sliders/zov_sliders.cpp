// Sources of this topic.
#include "SliderUpdater.cpp"
#include "ToggleImageButton.cpp"
