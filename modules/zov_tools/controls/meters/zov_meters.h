#pragma once

// Headers of this topic, in dependency order.
#include "LevelReader.h"
#include "VectorMeter.h"
#include "FilmStripMeters.h"
#include "LevelDisplay.h"
