#pragma once

namespace zov
{
/** How preset files are named: "<preset name>.<extension>", the extension being the
    plug-in's name in lower case without blanks followed by "patch" ("quillonpatch"),
    or the older "<preset name>.xml". Extensions compare ignoring case, so a preset
    copied through a file system that changed the case still loads. */
class PresetNaming
{
public:
    /** extension: without the dot, as extensionFor makes it. */
    explicit PresetNaming (juce::String extension);

    static juce::String extensionFor (const juce::String& pluginName);

    const juce::String& getExtension() const noexcept { return extension; }

    bool isCurrentFormat (const juce::File& file) const;
    bool isOldFormat (const juce::File& file) const;
    /** A file the preset lists and menus offer: either format. */
    bool isPresetFile (const juce::File& file) const;

    /** The name menus and the preset label show: the file name without extension. */
    static juce::String presetNameOf (const juce::File& file);

    /** The file with the preset extension appended, unless it already ends in it. */
    juce::File withPresetExtension (const juce::File& file) const;

    /** Where an old-format preset is resaved: the same name with the preset extension. */
    juce::File convertedFileFor (const juce::File& oldFile) const;

    /** File-chooser patterns: the preset extension, optionally also the old one. */
    juce::String chooserPatterns (bool includeOldFormat) const;

    static constexpr const char* oldFormatExtension = ".xml";

private:
    bool hasExtension (const juce::File& file, const juce::String& dottedExtension) const;

    juce::String extension;
};
} // namespace zov
