/*
 * Atomically counts live instances, so a number can repeat after an earlier instance is destroyed.
 */
namespace zov
{
std::atomic<int> PluginWithDebugger::numberOfPlugs { 0 };

PluginWithDebugger::PluginWithDebugger (const juce::String&)
    : instanceNumber (numberOfPlugs.fetch_add (1))
{
}

PluginWithDebugger::~PluginWithDebugger()
{
    numberOfPlugs.fetch_sub (1);
}
} // namespace zov
