// Sources of this topic.
#include "APVTSAttachment.cpp"
#include "APVTSValueBox.cpp"
#include "ValueTreeAttachment.cpp"
#include "ValueTreeValueBox.cpp"
