/*
 * Keeps at most one parameter's change gesture open; moving on to another parameter closes the
 * first before the next begins.
 */
#include "ParameterGesture.h"

void ParameterGesture::write (juce::RangedAudioParameter& p, float normalisedValue)
{
    if (p.getValue() == normalisedValue)
        return;

    if (parameter != &p)
    {
        end();
        parameter = &p;
        p.beginChangeGesture();
    }

    p.setValueNotifyingHost (normalisedValue);
}

void ParameterGesture::end()
{
    // The pointer is cleared before the call, so a second end(), such as the destructor's, does
    // nothing.
    if (auto* p = std::exchange (parameter, nullptr))
        p->endChangeGesture();
}

void ParameterGesture::writeOnce (juce::RangedAudioParameter& p, float normalisedValue)
{
    ParameterGesture gesture;
    gesture.write (p, normalisedValue);
}
