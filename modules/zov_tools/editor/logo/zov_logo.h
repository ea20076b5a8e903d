#pragma once

// Headers of this topic, in dependency order.
#include "LogoComponent.h"
#include "PatchNotes.h"
