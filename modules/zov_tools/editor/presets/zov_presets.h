#pragma once

#include <filesystem>
#include <set>
#include <string_view>

// Headers of this topic, in dependency order.
#include "StdPath.h"
#include "PresetNaming.h"
#include "PresetFolder.h"
#include "PresetFolderTree.h"
#include "PresetScanner.h"
#include "PresetFileIO.h"
#include "SaveDataTag.h"
#include "OldPresetConversion.h"
