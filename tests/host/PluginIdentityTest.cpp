#include "PluginHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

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

TEST (PluginIdentity, KeepsItsFFTLibraryToItself)
{
    // A host with its own FFTW must neither bind to our copy nor hand us its
    // planner, which is not thread-safe: the bundle exports no FFTW symbol.
    const auto binary = juce::File (QUILLON_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/Quillon.so");
    auto* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();

    EXPECT_NE (dlsym (handle, "GetPluginFactory"), nullptr);
    for (auto* name : { "fftwf_plan_dft_r2c_1d", "fftwf_execute_dft_r2c", "fftwf_destroy_plan", "fftwf_malloc" })
        EXPECT_EQ (dlsym (handle, name), nullptr) << name;

    dlclose (handle);
}
} // namespace
