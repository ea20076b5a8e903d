#pragma once

namespace zov
{
/** The library's analyser: a component (never painted itself) whose size is the area
    its worker builds paths for. A SpectrumAnalyzerRenderer draws it.

    The worker is not started here: the owner starts processing once samples come. */
class SpectrumAnalyzer : public juce::Component
{
public:
    SpectrumAnalyzer();
    explicit SpectrumAnalyzer (const FFTProcessing::Settings& settings);
    ~SpectrumAnalyzer() override;

    void resized() override;

    FFTProcessing processing;
    /** A renderer skips an analyser that is not shown. */
    std::atomic<bool> shown { true };

private:
    JUCE_DECLARE_NON_COPYABLE (SpectrumAnalyzer)
};
} // namespace zov
