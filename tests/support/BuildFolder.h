#pragma once

#include <juce_core/juce_core.h>

namespace zov_test
{
/** The build folder the running test executable lies in (the one holding
    CMakeCache.txt); an invalid file when there is none. */
inline juce::File buildFolder()
{
    for (auto f = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
         f.exists() && ! f.isRoot(); f = f.getParentDirectory())
        if (f.getChildFile ("CMakeCache.txt").existsAsFile())
            return f;

    return {};
}
} // namespace zov_test
