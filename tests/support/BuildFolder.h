#pragma once

#include <juce_core/juce_core.h>

namespace zov_test
{
/** The build folder the test executable sits in (the one holding CMakeCache.txt),
    where screenshots for a person to look at are saved. */
inline juce::File buildFolder()
{
    auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    while (dir.exists() && ! dir.getChildFile ("CMakeCache.txt").existsAsFile() && dir.getParentDirectory() != dir)
        dir = dir.getParentDirectory();

    return dir;
}
} // namespace zov_test
