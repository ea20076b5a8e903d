/*
 * Verifies that a drawn object still joined to the renderer when its own destructor ends is
 * reported by type name, and that one which left in time is not. Each case builds its objects
 * inside a function, so they are destroyed before the recorder is read. By the time a base class
 * destructor runs, the derived part is already gone, which is why leaving belongs in the most
 * derived destructor.
 */
#include "RenderTestSupport.h"
#include <gtest/gtest.h>

using zov_test::HeadlessMaster;
using zov_test::LateLeaveRecorder;

namespace
{
// A drawn class whose destructor leaves the renderer first, and one that forgot.
struct Leaving : zov::CachedImageComponent<juce::Component, false, int>
{
    ~Leaving() override { leaveRenderer(); }
};

struct Forgetting : zov::CachedImageComponent<juce::Component, false, int>
{
    ~Forgetting() override {}
};

struct ForgettingChild : zov::OpenGLSubRenderer
{
    ~ForgettingChild() override {}
};

// The name's form depends on the compiler, so expected names are made the same way and not spelled
// out.
template <typename T>
std::string nameOf() { return typeid (T).name(); }

TEST (LeaveRenderer, ADrawnClassThatForgetsToLeaveFirstIsReported)
{
    const struct Case
    {
        const char* what;
        std::function<void (HeadlessMaster&)> run;
        std::vector<std::string> reported;
    } cases[] = {
        { "forgetting, joined",
          [] (HeadlessMaster& m) { Forgetting c; c.addCachedAndMakeVisible (&m, &m, true); },
          { nameOf<Forgetting>() } },
        { "leaving, joined",
          [] (HeadlessMaster& m) { Leaving c; c.addCachedAndMakeVisible (&m, &m, true); },
          {} },
        { "forgetting, never joined",
          [] (HeadlessMaster&) { Forgetting c; },
          {} },
        { "forgetting, removed from the renderer before",
          [] (HeadlessMaster& m)
          {
              Forgetting c;
              c.addCachedAndMakeVisible (&m, &m, true);
              m.windowContext.removeRenderingTarget (&c);
          },
          {} },
        { "forgetting child of a drawn parent",
          [] (HeadlessMaster& m)
          {
              Leaving parent;
              parent.addCachedAndMakeVisible (&m, &m, true);
              // Declared after the parent, so destroyed first, while the parent is still joined.
              // The parent leaves properly and adds no report of its own.
              ForgettingChild child;
              parent.addChildOpenGLSubRenderer (&child);
          },
          { nameOf<ForgettingChild>() } },
        { "leaving explicitly while alive",
          [] (HeadlessMaster& m)
          {
              Forgetting c;
              c.addCachedAndMakeVisible (&m, &m, true);
              c.leaveRenderer();
          },
          {} },
    };

    for (const auto& c : cases)
    {
        // A fresh master and recorder for each case keep one case's reports out of the next.
        HeadlessMaster master;
        const LateLeaveRecorder recorder;
        c.run (master);
        EXPECT_EQ (recorder.reported, c.reported) << c.what;
    }
}
} // namespace
