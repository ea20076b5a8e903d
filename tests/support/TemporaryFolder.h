#pragma once

#include <juce_core/juce_core.h>

namespace zov_test
{
/** A fresh folder under the system temp folder, unique across processes
    (CTest runs test cases in parallel processes), deleted with its contents. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& prefix = "quillon_test")
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + "_" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
} // namespace zov_test
