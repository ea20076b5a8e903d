#pragma once

// Headers of this topic, in dependency order.
#include "MouseEventPassThrough.h"
#include "FilmStripPainter.h"
#include "DummyBlockedJUCEComponent.h"
#include "FilmStripSlider.h"
#include "FloatingImageSlider.h"
