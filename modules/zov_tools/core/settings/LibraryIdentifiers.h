#pragma once

namespace zov
{
// Internal linkage on purpose: each source file builds its own copy at static
// initialisation, so no file depends on another file's initialisation order.
static const juce::Identifier saveDataVersionNumberIdt { "SaveDataVersionNumber" };
static const juce::Identifier saveDataTagIdt { "SaveDataAppTag" };
static const juce::Identifier currentPresetNameIdt { "CurrentPresetName" };
static const juce::Identifier currentPresetFileLocationIdt { "CurrentPresetFileLocation" };
} // namespace zov
