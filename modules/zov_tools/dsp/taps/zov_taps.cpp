// Sources of this topic.
#include "GainTap.cpp"
#include "SignalTap.cpp"
#include "MultiChannelTaps.cpp"
