#pragma once

// Headers of this topic, in dependency order.
#include "ConvolverImpulseResponse.h"
#include "ConvolverAudioFifo.h"
#include "ConvolverStage.h"
#include "ConvolverSplit.h"
