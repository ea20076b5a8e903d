// Sources of this topic.
#include "MouseEventPassThrough.cpp"
#include "FilmStripPainter.cpp"
#include "DummyBlockedJUCEComponent.cpp"
#include "FilmStripSlider.cpp"
#include "FloatingImageSlider.cpp"
