#include "FallbackFFT.h"

// JUCE's FFT source compiled once more with every faster engine off, its
// classes and engine list renamed, so that only the fallback can be chosen.
#undef JUCE_DSP_USE_STATIC_FFTW
#undef JUCE_DSP_USE_SHARED_FFTW
#undef JUCE_DSP_USE_INTEL_MKL
#define JUCE_DSP_USE_STATIC_FFTW 0
#define JUCE_DSP_USE_SHARED_FFTW 0
#define JUCE_DSP_USE_INTEL_MKL 0

#define FFT FallbackFFT
#define FFTFallback FallbackFFTInstance
#define fftFallback fallbackFFTEngine
#include <juce_dsp/frequency/juce_FFT.cpp>
#undef fftFallback
#undef FFTFallback
#undef FFT
