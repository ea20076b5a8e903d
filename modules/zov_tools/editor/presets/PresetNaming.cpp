/*
 * Judges and builds preset file names from the text of the name alone, without looking at the
 * disk. The extension is held without its dot, so comparing and appending add one.
 */
namespace zov
{
PresetNaming::PresetNaming (juce::String ext)
    : extension (std::move (ext))
{
}

juce::String PresetNaming::extensionFor (const juce::String& pluginName)
{
    // " Quillon Two " becomes "quillontwopatch".
    return pluginName.trim().removeCharacters (" ").toLowerCase() + "patch";
}

bool PresetNaming::hasExtension (const juce::File& file, const juce::String& dottedExtension) const
{
    return file.getFileExtension().equalsIgnoreCase (dottedExtension);
}

bool PresetNaming::isCurrentFormat (const juce::File& file) const
{
    return hasExtension (file, "." + extension);
}

bool PresetNaming::isOldFormat (const juce::File& file) const
{
    return hasExtension (file, oldFormatExtension);
}

bool PresetNaming::isPresetFile (const juce::File& file) const
{
    return isCurrentFormat (file) || isOldFormat (file);
}

juce::String PresetNaming::presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::File PresetNaming::withPresetExtension (const juce::File& file) const
{
    if (isCurrentFormat (file))
        return file;

    // Appended, not exchanged: "Bass 1.5" becomes "Bass 1.5.quillonpatch" and keeps its ".5".
    return file.getSiblingFile (file.getFileName() + "." + extension);
}

juce::File PresetNaming::convertedFileFor (const juce::File& oldFile) const
{
    // Here the extension is exchanged, "Bass.xml" to "Bass.quillonpatch"; JUCE adds the missing
    // dot.
    return oldFile.withFileExtension (extension);
}

juce::String PresetNaming::chooserPatterns (bool includeOldFormat) const
{
    const auto current = "*." + extension;
    // With the old format this gives "*.xml,*.quillonpatch".
    return includeOldFormat ? "*" + juce::String (oldFormatExtension) + "," + current : current;
}
} // namespace zov
