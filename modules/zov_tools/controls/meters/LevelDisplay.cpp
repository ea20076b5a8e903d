/*
 * Two readers feed one setLevel, so a single held value covers both channels, and a new level
 * changes the text only when it beats that value. A change in the taps replaces the readers but
 * keeps the held level.
 */
namespace zov
{
LevelDisplay::LevelDisplay (MultiChannelTaps<float>& tapsToRead)
    : LabelCached (juce::String ("LevelDisplay"), juce::String()),
      taps (tapsToRead)
{
    addAsChangeListenerTo (taps);
    addTapReaders();
    setText ({}, juce::sendNotification);
    setFont (juce::Font (12.0f));
    setJustificationType (juce::Justification::centred);
}

LevelDisplay::~LevelDisplay()
{
    readers.clear();
}

void LevelDisplay::addTapReaders()
{
    const auto right = taps.getNumChannels() >= 2 ? 1 : 0;

    for (const auto channel : { 0, right })
        readers.add (makeLevelReader (taps.getTap (channel), *this).release());
}

juce::String LevelDisplay::textForGain (float gain)
{
    // Zero has no logarithm, so it goes straight to the -100 floor, which prints as "-inf". A gain
    // of 0.5 prints as "-6.0".
    const auto db = gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -100.0f) : -100.0f;
    return juce::Decibels::toString (db, 1, -100.0f, false, "-inf");
}

void LevelDisplay::checkForNewValue()
{
    if (current <= held)
        return;

    held = current;
    setText (textForGain (current), juce::sendNotification);
}

void LevelDisplay::setLevel (float v)
{
    current = v;
    checkForNewValue();
}

void LevelDisplay::reset()
{
    current = 0.0f;
    // Below any real level, so even silence (0) counts as new and "-inf" appears at once.
    held = -1.0f;
    checkForNewValue();
}

void LevelDisplay::mouseDown (const juce::MouseEvent&)
{
    reset();
}

void LevelDisplay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    readers.clear();
    addTapReaders();
}
} // namespace zov
