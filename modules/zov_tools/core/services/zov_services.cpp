// Sources of this topic.
#include "TimerAction.cpp"
#include "LockFreeWakeUp.cpp"
#include "DelayedActions.cpp"
#include "VoidActions.cpp"
#include "ValueTreeListener.cpp"
#include "APVTSCallback.cpp"
#include "ChangeListenerRAII.cpp"
#include "LabelListenerCallback.cpp"
