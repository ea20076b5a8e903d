#pragma once

namespace zov
{
/** Base of a plug-in processor that numbers its live instances in the process. */
class PluginWithDebugger
{
public:
    /** The name is accepted for the caller's readability and not kept. */
    explicit PluginWithDebugger (const juce::String& name);
    virtual ~PluginWithDebugger();

    /** Live instances in the process. */
    static std::atomic<int> numberOfPlugs;

    /** Live instances when this one was constructed, itself not counted. */
    const int instanceNumber;

private:
    JUCE_DECLARE_NON_COPYABLE (PluginWithDebugger)
};
} // namespace zov
