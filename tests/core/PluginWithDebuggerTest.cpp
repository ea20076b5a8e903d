/*
 * Checks that a plugin's instance number is the count of live instances at its construction,
 * relative to the count before the test.
 */
#include <gtest/gtest.h>
#include <zov_tools/include_zov_tools.h>

#include <memory>

namespace
{
TEST (PluginWithDebugger, NumbersLiveInstances)
{
    const int before = zov::PluginWithDebugger::numberOfPlugs.load();

    auto first = std::make_unique<zov::PluginWithDebugger> ("quillon");
    auto second = std::make_unique<zov::PluginWithDebugger> ("quillon");
    EXPECT_EQ (first->instanceNumber, before);
    EXPECT_EQ (second->instanceNumber, before + 1);
    EXPECT_EQ (zov::PluginWithDebugger::numberOfPlugs.load(), before + 2);

    first.reset();
    EXPECT_EQ (zov::PluginWithDebugger::numberOfPlugs.load(), before + 1);

    // Numbers can repeat: with first gone the count is back at before + 1, the number second still
    // holds.
    const zov::PluginWithDebugger third ("quillon");
    EXPECT_EQ (third.instanceNumber, before + 1);

    second.reset();
    EXPECT_EQ (zov::PluginWithDebugger::numberOfPlugs.load(), before + 1);
}
} // namespace
