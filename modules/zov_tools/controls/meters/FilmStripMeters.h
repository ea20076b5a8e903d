#pragma once

namespace zov
{
namespace FilmStrip
{
/** A meter showing one frame of a strip, chosen from the square root of the level. */
class Meter : public juce::Component
{
public:
    Meter();
    ~Meter() override;

    void setTapToRead (GainTap<float>& tap);
    /** The reader's handler. */
    void setLevel (float v);

    void resized() override;

    std::unique_ptr<GainTap<float>::Reader> reader;
    Painter painter;

private:
    JUCE_DECLARE_NON_COPYABLE (Meter)
};

/** A clip light: off, held (latched earlier), or clipping now; a click clears it. */
class PeakIndicator : public CachedImageComponent<juce::Component, false, int>
{
public:
    enum State { off = 0, held = 1, clipping = 2 };

    PeakIndicator();
    ~PeakIndicator() override;

    void setTapToRead (GainTap<float>& tap);
    /** The reader's handler. */
    void setLevel (float v);
    /** Clears the latch; the next reading at full scale sets it again. */
    void clear();

    void addCachedAndMakeVisible (juce::Component* parentComponent, OpenGLMasterRenderer* newMaster, bool visible) override;
    void cachedResized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    std::atomic<bool> latched { false };
    std::atomic<int> state { off };
    std::unique_ptr<GainTap<float>::Reader> reader;
    Painter painter;
    MouseEventPassThrough passThrough;
    bool placedInParent = false;

private:
    void showState (int newState);

    JUCE_DECLARE_NON_COPYABLE (PeakIndicator)
};
} // namespace FilmStrip
} // namespace zov
