#pragma once

namespace zov
{
/** A readout of the highest level of either channel since the last click, in dB. */
class LevelDisplay : public LabelCached,
                     public ChangeListenerRAII
{
public:
    explicit LevelDisplay (MultiChannelTaps<float>& tapsToRead);
    ~LevelDisplay() override;

    void addTapReaders();
    void checkForNewValue();
    /** The readers' handler. */
    void setLevel (float v);
    /** Forgets the held level and shows "-inf". */
    void reset();

    void mouseDown (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** The readout's text for a linear gain. */
    static juce::String textForGain (float gain);

    MultiChannelTaps<float>& taps;
    juce::OwnedArray<GainTap<float>::Reader> readers;
    float current = 0.0f;
    float held = -1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE (LevelDisplay)
};
} // namespace zov
