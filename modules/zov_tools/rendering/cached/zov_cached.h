#pragma once

// Headers of this topic, in dependency order.
#include "CachedImageComponentBase.h"
#include "CachedImageComponent.h"
#include "CachedImage.h"
#include "CachedImageDummyComponent.h"
#include "PaintedPanel.h"
