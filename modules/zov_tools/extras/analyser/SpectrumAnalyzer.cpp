/*
 * Hands the component's new size to its worker, with an explicit reset because setBounds skips one
 * for unchanged bounds.
 */
namespace zov
{
SpectrumAnalyzer::SpectrumAnalyzer()
    : SpectrumAnalyzer (FFTProcessing::Settings {})
{
}

SpectrumAnalyzer::SpectrumAnalyzer (const FFTProcessing::Settings& settings)
    : processing (settings)
{
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::resized()
{
    processing.setBounds (getLocalBounds());
    processing.reset();
}
} // namespace zov
