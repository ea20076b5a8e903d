// Sources of this topic.
#include "FFTProcessing.cpp"
#include "SpectrumAnalyzer.cpp"
#include "SpectrumAnalyzerRenderer.cpp"
