/*
 * Copies an accepted old preset's bytes unchanged to its new file, then deletes the old one. Each
 * early return leaves the old file in place, so a refused or failed run can be repeated.
 */
namespace zov
{
OldPresetConversion::OldPresetConversion (const juce::File& old, const PresetNaming& naming)
    : oldFile (old),
      newFile (naming.convertedFileFor (old))
{
}

OldPresetConversion::Result OldPresetConversion::run (const juce::String& acceptedTags, bool mayReplaceExisting)
{
    juce::MemoryBlock data;

    if (PresetFileIO::read (oldFile, data) != PresetFileIO::ReadResult::ok || ! SaveDataTag::isAccepted (acceptedTags, data))
        return Result::notAccepted;

    if (newFile.exists())
    {
        // An existing file with identical bytes needs neither permission nor a write. One that
        // cannot be read counts as different, so it is replaced only with permission.
        juce::MemoryBlock existing;
        const bool sameBytes = PresetFileIO::read (newFile, existing) == PresetFileIO::ReadResult::ok && existing == data;

        if (! sameBytes && ! mayReplaceExisting)
            return Result::targetExists;

        if (! sameBytes && ! write (data))
            return Result::writeFailed;
    }
    else if (! write (data))
    {
        return Result::writeFailed;
    }

    // Reached only once the new file holds the same data.
    oldFile.deleteFile();
    return Result::converted;
}

bool OldPresetConversion::write (const juce::MemoryBlock& data)
{
    const auto written = PresetFileIO::writeReplacing (newFile, data);
    failure = written.getErrorMessage();
    return written.wasOk();
}
} // namespace zov
