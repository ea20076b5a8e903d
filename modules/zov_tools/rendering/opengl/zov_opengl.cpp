// Sources of this topic.
#include "GLGeometry.cpp"
#include "RendererProbe.cpp"
#include "OpenGLSubRenderer.cpp"
#include "WindowOpenGLContext.cpp"
#include "OpenGLMasterRenderer.cpp"
