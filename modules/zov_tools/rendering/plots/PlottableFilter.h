#pragma once

namespace zov
{
class FilterResponsePlotter;

/** A filter (or group of filters) whose response a plot can show. */
class PlottableFilter
{
public:
    virtual ~PlottableFilter() = default;

    /** Message thread: registers the drawable filters with the plotter. */
    virtual void addToFilterPlotter (FilterResponsePlotter& plotter) = 0;

    /** Multiplies the plotter's magnitudes by this filter's response at the plotter's
        frequencies. Runs on whichever thread paints the plot, never the audio thread. */
    virtual void getFrequencyResponse (FilterResponsePlotter& plotter) = 0;
};
} // namespace zov
