#pragma once

// Headers of this topic, in dependency order.
#include "FFTProcessing.h"
#include "SpectrumAnalyzer.h"
#include "SpectrumAnalyzerRenderer.h"
