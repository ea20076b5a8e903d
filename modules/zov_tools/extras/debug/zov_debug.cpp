// Sources of this topic.
#include "LogEntryQueue.cpp"
#include "XmlNameCodec.cpp"
#include "DebugControlSet.cpp"
#include "DebugData.cpp"
#include "DebugControlsPanel.cpp"
#include "DebugInterface.cpp"
#include "DebugWindow.cpp"
