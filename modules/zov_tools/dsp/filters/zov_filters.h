#pragma once

// Headers of this topic, in dependency order.
#include "ParameterCrossfadingProcessor.h"
#include "SynchronousCoefficients.h"
#include "FilterWithDrawableResponse.h"
#include "FilterSectionSet.h"
#include "MultiStateFilter.h"
