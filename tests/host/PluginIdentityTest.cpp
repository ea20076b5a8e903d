#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
TEST (PluginIdentity, DescribesItselfAsTheHostSeesIt)
{
    const auto& d = quillon_host::pluginDescription();

    EXPECT_EQ (d.name, "Quillon");
    EXPECT_EQ (d.manufacturerName, "corvane");
    EXPECT_EQ (d.version, "2.0.6");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.category.contains ("Dynamics")) << d.category;
    EXPECT_FALSE (d.isInstrument);
}

TEST (PluginIdentity, LoadsWithStereoMainBuses)
{
    auto instance = quillon_host::createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "Quillon");
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);
}
} // namespace
