// Sources of this topic.
#include "RenderedPath.cpp"
#include "OpenGLLineDrawer.cpp"
