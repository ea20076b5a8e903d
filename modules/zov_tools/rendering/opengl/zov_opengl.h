#pragma once

// Headers of this topic, in dependency order.
#include "GLGeometry.h"
#include "RendererProbe.h"
#include "OpenGLContextClipper.h"
#include "MasterRendererEditor.h"
#include "OpenGLSubRenderer.h"
#include "WindowOpenGLContext.h"
#include "OpenGLMasterRenderer.h"
