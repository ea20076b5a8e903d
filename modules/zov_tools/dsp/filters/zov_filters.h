#pragma once

// Headers of this topic, in dependency order.
#include "WideLanes.h"
#include "ParameterCrossfadingProcessor.h"
#include "SynchronousCoefficients.h"
#include "FilterWithDrawableResponse.h"
#include "FilterSectionSet.h"
#include "MultiStateFilter.h"
