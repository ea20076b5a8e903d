#pragma once

// Headers of this topic, in dependency order.
#include "GlobalInstanceManager.h"
#include "TimerAction.h"
#include "GlobalTimedActionInstanceManager.h"
#include "GlobalThreadedActionInstanceManager.h"
#include "DelayedActions.h"
#include "VoidActions.h"
