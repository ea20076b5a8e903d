// Sources of this topic.
#include "GLGeometry.cpp"
#include "OpenGLSubRenderer.cpp"
#include "WindowOpenGLContext.cpp"
#include "OpenGLMasterRenderer.cpp"
