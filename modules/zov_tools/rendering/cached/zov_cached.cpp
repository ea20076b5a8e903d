// Sources of this topic.
#include "CachedImage.cpp"
#include "CachedImageDummyComponent.cpp"
#include "PaintedPanel.cpp"
