// Sources of this topic.
#include "WaveformTrack.cpp"
#include "WaveformRecorder.cpp"
#include "WaveformDisplayWaveform.cpp"
#include "WaveformDisplayComponent.cpp"
