#pragma once

namespace zov
{
/** The maker's web addresses that the settings menu opens, kept in the user settings
    so that they can be set without a new build. All are empty unless set; an item
    whose address is empty is shown disabled. */
struct WebLinks
{
    static constexpr const char* makerSiteLabelKey = "makerSiteLabel";
    static constexpr const char* makerSiteUrlKey = "makerSiteUrl";
    static constexpr const char* communityUrlKey = "communityUrl";
    static constexpr const char* supportDocsUrlKey = "supportDocsUrl";

    juce::String makerSiteLabel, makerSiteUrl, communityUrl, supportDocsUrl;

    /** The label falls back to the site's domain, and to "Website" without an address. */
    static WebLinks read (juce::ApplicationProperties& properties);
};
} // namespace zov
