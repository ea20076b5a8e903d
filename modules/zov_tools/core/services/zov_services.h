#pragma once

// Headers of this topic, in dependency order.
#include "GlobalInstanceManager.h"
#include "TimerAction.h"
#include "LockFreeWakeUp.h"
#include "GlobalTimedActionInstanceManager.h"
#include "GlobalThreadedActionInstanceManager.h"
#include "DelayedActions.h"
#include "VoidActions.h"
#include "ValueTreeListener.h"
#include "ValueTreeCallback.h"
#include "APVTSCallback.h"
#include "ChangeListenerRAII.h"
#include "LabelListenerCallback.h"
#include "Vectors.h"
