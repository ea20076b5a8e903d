// Sources of this topic.
#include "PresetNaming.cpp"
#include "PresetFolder.cpp"
#include "PresetFolderTree.cpp"
#include "PresetScanner.cpp"
#include "PresetFileIO.cpp"
#include "SaveDataTag.cpp"
#include "OldPresetConversion.cpp"
