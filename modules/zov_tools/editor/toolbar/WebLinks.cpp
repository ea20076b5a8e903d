/*
 * Reads the addresses afresh on each call and trims them, so an entry of spaces counts as empty,
 * then settles on a label that always has some text.
 */
namespace zov
{
WebLinks WebLinks::read (juce::ApplicationProperties& properties)
{
    WebLinks links;

    if (auto* user = properties.getUserSettings())
    {
        links.makerSiteLabel = user->getValue (makerSiteLabelKey).trim();
        links.makerSiteUrl = user->getValue (makerSiteUrlKey).trim();
        links.communityUrl = user->getValue (communityUrlKey).trim();
        links.supportDocsUrl = user->getValue (supportDocsUrlKey).trim();
    }

    if (links.makerSiteLabel.isEmpty())
        links.makerSiteLabel = links.makerSiteUrl.isNotEmpty() ? juce::URL (links.makerSiteUrl).getDomain() : juce::String();

    // Also reached when an address is set but yields no domain.
    if (links.makerSiteLabel.isEmpty())
        links.makerSiteLabel = "Website";

    return links;
}
} // namespace zov
