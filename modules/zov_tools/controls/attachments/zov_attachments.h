#pragma once

// Headers of this topic, in dependency order.
#include "ParameterAttachment.h"
#include "APVTSAttachment.h"
#include "APVTSComponent.h"
#include "APVTSValueBox.h"
#include "ValueTreeAttachment.h"
#include "ValueTreeValueBox.h"
#include "ValueTreeSlider.h"
