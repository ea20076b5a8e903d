#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host gesture on one parameter that spans several writes, such as one mouse
    drag: the first write that changes the value begins it, end() or destruction
    ends it. Message thread. */
class ParameterGesture
{
public:
    ParameterGesture() = default;
    ~ParameterGesture() { end(); }

    /** Sets a normalised value, notifying the host and the parameter's listeners at
        once; an unchanged value writes nothing. */
    void write (juce::RangedAudioParameter& parameter, float normalisedValue);

    void end();

    bool isOpen() const noexcept { return parameter != nullptr; }

    /** A complete gesture of one write. */
    static void writeOnce (juce::RangedAudioParameter& parameter, float normalisedValue);

private:
    juce::RangedAudioParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ParameterGesture)
};
