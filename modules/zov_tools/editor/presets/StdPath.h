#pragma once

namespace zov
{
/** A JUCE file as a std::filesystem path, keeping non-ASCII names on every platform. */
inline std::filesystem::path toStdPath (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}

inline juce::File fromStdPath (const std::filesystem::path& path)
{
    return juce::File (juce::String::fromUTF8 (path.u8string().c_str()));
}
} // namespace zov
