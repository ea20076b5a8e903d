#pragma once

// Headers of this topic, in dependency order.
#include "EditorResources.h"
#include "EditorManager.h"
#include "Editor.h"
#include "EditorBlackPane.h"
