// Sources of this topic.
#include "TimerAction.cpp"
#include "DelayedActions.cpp"
#include "VoidActions.cpp"
