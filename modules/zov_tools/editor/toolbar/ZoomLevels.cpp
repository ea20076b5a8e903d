/*
 * Builds the list of zoom steps once, on first use, and checks the stored zoom against its first
 * and last entries, so the list must stay in ascending order.
 */
namespace zov
{
const std::vector<int>& ZoomLevels::percentages()
{
    static const std::vector<int> levels = []
    {
        std::vector<int> p;
        for (int percent = 50; percent <= 100; percent += 5)
            p.push_back (percent);
        for (int percent = 110; percent <= 180; percent += 10)
            p.push_back (percent);
        return p;
    }();

    return levels;
}

double ZoomLevels::storedPercent (juce::ApplicationProperties& properties)
{
    auto* user = properties.getUserSettings();
    const auto percent = user != nullptr ? user->getDoubleValue (settingsKey, defaultPercent) : (double) defaultPercent;

    // NaN passes both comparisons, hence the separate test. Steps are not enforced: 72.5 is
    // returned as it is, while 40 gives 100.
    if (! std::isfinite (percent) || percent < percentages().front() || percent > percentages().back())
        return defaultPercent;

    return percent;
}

void ZoomLevels::storePercent (juce::ApplicationProperties& properties, int percent)
{
    if (auto* user = properties.getUserSettings())
        user->setValue (settingsKey, (double) percent);
}
} // namespace zov
