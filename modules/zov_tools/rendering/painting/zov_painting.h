#pragma once

// Headers of this topic, in dependency order.
#include "PopUpDisplayHolder.h"
#include "ImageGeometry.h"
#include "CachedImagePainter.h"
#include "ContinuousFrameImage.h"
#include "TimedPainter.h"
#include "ImageDecodeAhead.h"
