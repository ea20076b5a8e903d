// Sources of this topic.
#include "ConvolverAudioFifo.cpp"
#include "ConvolverStage.cpp"
#include "ConvolverSplit.cpp"
