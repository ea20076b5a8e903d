#pragma once

// Headers of this topic, in dependency order.
#include "zov_LogarithmicRange.h"
#include "zov_TypedNumber.h"
#include "zov_GuardedParameters.h"
#include "zov_SwitchParameter.h"
#include "zov_MetaAudioParameters.h"
