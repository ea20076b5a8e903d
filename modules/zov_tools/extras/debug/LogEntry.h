#pragma once

namespace zov::Debug
{
/** One message of the debug console. */
struct LogEntry
{
    /** The category that decides whether the message is shown. */
    juce::String flag;
    juce::String text;
    /** Carried along with the entry; not used for filtering. */
    bool marked = true;
};
} // namespace zov::Debug
