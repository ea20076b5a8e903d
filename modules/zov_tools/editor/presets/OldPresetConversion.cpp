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
        juce::MemoryBlock existing;
        const bool sameBytes = PresetFileIO::read (newFile, existing) == PresetFileIO::ReadResult::ok && existing == data;

        if (! sameBytes && ! mayReplaceExisting)
            return Result::targetExists;

        if (! sameBytes && ! PresetFileIO::writeReplacing (newFile, data))
            return Result::writeFailed;
    }
    else if (! PresetFileIO::writeReplacing (newFile, data))
    {
        return Result::writeFailed;
    }

    oldFile.deleteFile();
    return Result::converted;
}
} // namespace zov
