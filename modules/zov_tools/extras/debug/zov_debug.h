#pragma once

// Headers of this topic, in dependency order.
#include "LogEntry.h"
#include "LogEntryQueue.h"
#include "XmlNameCodec.h"
#include "DebugControlSet.h"
#include "DebugData.h"
#include "DebugControlsPanel.h"
#include "DebugInterface.h"
#include "DebugWindow.h"
