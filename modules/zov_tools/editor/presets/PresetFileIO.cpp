namespace zov
{
PresetFileIO::ReadResult PresetFileIO::read (const juce::File& file, juce::MemoryBlock& data)
{
    if (! file.existsAsFile())
        return ReadResult::missing;

    if (file.getSize() > maxPresetBytes)
        return ReadResult::tooLarge;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return ReadResult::unreadable;

    // The file may have grown since its size was asked: read one byte more than allowed.
    juce::MemoryBlock content;
    const auto bytesRead = in.readIntoMemoryBlock (content, maxPresetBytes + 1);

    if (bytesRead > maxPresetBytes)
        return ReadResult::tooLarge;

    if (in.getStatus().failed())
        return ReadResult::unreadable;

    data = std::move (content);
    return ReadResult::ok;
}

bool PresetFileIO::writeReplacing (const juce::File& file, const juce::MemoryBlock& data)
{
    const auto target = file.isSymbolicLink() ? file.getLinkedTarget() : file;

    if (target.isDirectory())
        return false;

    // Not a preset name, so a temporary file left by a crash is never listed.
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + ".saving-"
                                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    bool written = false;

    {
        juce::FileOutputStream out (temporary);

        if (out.openedOk())
        {
            written = out.write (data.getData(), data.getSize());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // JUCE's stream does not report a short write from its buffer (a full disk, a file
    // size limit), so the size on disk is the check.
    written = written && temporary.getSize() == (juce::int64) data.getSize();

    if (written)
    {
        // rename() replaces the target in one step; JUCE's moveFileTo deletes it first.
        std::error_code error;
        std::filesystem::rename (toStdPath (temporary), toStdPath (target), error);
        written = ! error;
    }

    if (! written)
        temporary.deleteFile();

    return written;
}
} // namespace zov
