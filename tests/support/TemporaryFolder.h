#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <unistd.h>

namespace zov_test
{
/** A fresh folder under the system temp folder, unique across processes
    (CTest runs test cases in parallel processes), deleted with its contents. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& prefix = "quillon_test")
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (uniqueName (prefix)))
    {
        folder.createDirectory();
    }

    /** The process id keeps parallel test processes apart; the counter keeps
        folders of one process apart. */
    static juce::String uniqueName (const juce::String& prefix)
    {
        static std::atomic<int> counter { 0 };
        return prefix + "_" + juce::String ((int) ::getpid()) + "_" + juce::String (counter++)
             + "_" + juce::Uuid().toString().substring (0, 8);
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
} // namespace zov_test
