#pragma once

namespace zov
{
/** A JUCE file as a std::filesystem path, keeping non-ASCII names on every platform. */
inline std::filesystem::path toStdPath (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}
} // namespace zov
