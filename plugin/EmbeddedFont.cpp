#include "EmbeddedFont.h"

#include <map>

namespace
{
// Owns every built font so that the typefaces go with JUCE's shutdown rather than
// with static destruction, after JUCE's leak counters are gone.
class EmbeddedFontCache : public juce::DeletedAtShutdown
{
public:
    ~EmbeddedFontCache() override { clearSingletonInstance(); }

    juce::Font fontFor (const char* data, int dataSize)
    {
        const juce::ScopedLock sl (lock);
        auto found = fonts.find (data);

        if (found == fonts.end())
        {
            auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) dataSize);
            found = fonts.emplace (data, juce::Font (typeface)).first;
        }

        return found->second;
    }

    JUCE_DECLARE_SINGLETON (EmbeddedFontCache, false)

private:
    juce::CriticalSection lock;
    std::map<const char*, juce::Font> fonts;
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedFontCache)
} // namespace

juce::Font EmbeddedFont::get() const
{
    return EmbeddedFontCache::getInstance()->fontFor (data, dataSize);
}
