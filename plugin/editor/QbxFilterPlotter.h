#pragma once

#include <zov_tools/include_zov_tools.h>

#include "../DynamicFilter.h"
#include "../SharedConstants.h"

/** The key-listened band's detector response as a white line over the band area.

    The plot registers every band's detector filters with its plotter but switches
    the plotter's own drawing off: whenever the plot's cached image is redrawn, it
    evaluates the band at CURRENT_BAND_INDEX through the plotter's tables and hands
    the line to its own line drawer. While no band is key-listened it publishes an
    empty set. The plot, its plotter and its line drawer are siblings in the parent.

    Threads: construction, addBand, the change check and the tree listener on the
    message thread; the paint pass wherever the cached image is redrawn (the OpenGL
    render thread while OpenGL renders). */
class QbxFilterPlotter : public zov::CachedImageComponent<juce::Component, false, int>,
                         public zov::ValueTreeListener,
                         private juce::Timer
{
public:
    static constexpr int changeCheckIntervalMs = 41;
    static inline const juce::Colour lineColour { 0xffffffff };

    explicit QbxFilterPlotter (juce::ValueTree rootTreeToUse);
    ~QbxFilterPlotter() override;

    /** Message thread, before the plot is first drawn: appends the band (bands are
        added in band order) and registers its detector filters with the plotter. */
    void addBand (DynamicFilter* band);

    /** The 41 ms timer's work: asks for a redraw when the band to draw is not the one
        drawn last, or when one of its detector filters reported a new response.
        Other bands' filters are left alone: nothing would evaluate them. */
    void checkForChanges();

    /** The band the next paint pass draws, or Bands::none. */
    int getBandToDraw() const noexcept;

    // Cached-image hooks.
    void cachedImagePaint (juce::Graphics&, juce::Rectangle<int>) override;
    void cachedResized() override;
    void cachedMoved() override { cachedResized(); }
    void addedToComponentAndRenderer (juce::Component* parentComponent, zov::OpenGLMasterRenderer* masterRenderer) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree rootTree;
    zov::FilterResponsePlotter plotter;
    zov::OpenGLLineDrawer lineDrawer;
    std::atomic<int> currentBand { 0 };
    int keyListenBand = Bands::none;
    std::atomic<bool> keyListening { false };

private:
    void timerCallback() override { checkForChanges(); }

    /** A band's detector filters in the plotter's list: [first, end). */
    struct FilterSpan
    {
        size_t first, end;
    };

    std::vector<DynamicFilter*> bands;
    std::vector<FilterSpan> bandFilters;
    /** What the last paint pass drew: a band or Bands::none. */
    std::atomic<int> drawnBand { Bands::none };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QbxFilterPlotter)
};
