/*
 * Turns a filter request into coefficient sets normalised to a0 = 1 and writes them over the
 * values of sections that already exist. The frequency is first limited to a range the tangent
 * formulas can handle, then a designer chosen by type fills a list for a single stage, and that
 * list is repeated over the stages. The a1 and a2 values keep their denominator sign, so the
 * filter step has to subtract them. A set's position in the list decides which section it reaches,
 * so the order of adding matters.
 */
namespace zov::SynchronousCoefficients
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

CoefficientSet secondOrderLowPass (double fs, double f, double q) noexcept
{
    // Bilinear transform: n is the cotangent of half the digital cutoff angle, which puts the
    // cutoff exactly at f. At f = fs / 4, n is 1 and a1 vanishes.
    const auto n = 1.0 / std::tan (pi * f / fs);
    const auto c = 1.0 / (1.0 + n / q + n * n);
    return { c, 2.0 * c, c, 2.0 * c * (1.0 - n * n), c * (1.0 - n / q + n * n) };
}

CoefficientSet secondOrderHighPass (double fs, double f, double q) noexcept
{
    // The tangent here, where the low-pass takes the cotangent, so a1 below has n * n - 1 instead
    // of 1 - n * n.
    const auto n = std::tan (pi * f / fs);
    const auto c = 1.0 / (1.0 + n / q + n * n);
    return { c, -2.0 * c, c, 2.0 * c * (n * n - 1.0), c * (1.0 - n / q + n * n) };
}

CoefficientSet firstOrderLowPass (double fs, double f) noexcept
{
    const auto n = std::tan (pi * f / fs);
    // At f = fs / 4, n is 1, so b0 = b1 = 0.5 and a1 = 0: gain 1 at 0 Hz and 0 at half the sample
    // rate.
    return { n / (n + 1.0), n / (n + 1.0), 0.0, (n - 1.0) / (n + 1.0), 0.0, true };
}

CoefficientSet firstOrderHighPass (double fs, double f) noexcept
{
    const auto n = std::tan (pi * f / fs);
    return { 1.0 / (n + 1.0), -1.0 / (n + 1.0), 0.0, (n - 1.0) / (n + 1.0), 0.0, true };
}

CoefficientSet bandPass (double fs, double f, double q) noexcept
{
    const auto n = 1.0 / std::tan (pi * f / fs);
    const auto c = 1.0 / (1.0 + n / q + n * n);
    // The factor n / q makes the gain exactly 1 at f for any q, so q changes only the width.
    return { c * n / q, 0.0, -c * n / q, 2.0 * c * (1.0 - n * n), c * (1.0 - n / q + n * n) };
}

CoefficientSet notch (double fs, double f, double q) noexcept
{
    const auto n = 1.0 / std::tan (pi * f / fs);
    const auto c = 1.0 / (1.0 + n / q + n * n);
    // With b0 = b2 and b1 = a1 the zeros lie on the unit circle at f, while the gain stays 1 at 0
    // Hz and at half the sample rate.
    return { c * (1.0 + n * n), 2.0 * c * (1.0 - n * n), c * (1.0 + n * n), 2.0 * c * (1.0 - n * n), c * (1.0 - n / q + n * n) };
}

CoefficientSet allPass (double fs, double f, double inverseQ) noexcept
{
    const auto n = 1.0 / std::tan (pi * f / fs);
    const auto c = 1.0 / (1.0 + inverseQ * n + n * n);
    const auto a2 = c * (1.0 - inverseQ * n + n * n);
    // The numerator is the denominator read backwards (a2, a1, 1), so the magnitude is 1 at every
    // frequency and only the phase turns.
    return { a2, 2.0 * c * (1.0 - n * n), 1.0, 2.0 * c * (1.0 - n * n), a2 };
}

CoefficientSet normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    const auto inv = 1.0 / a0;
    return { b0 * inv, b1 * inv, b2 * inv, a1 * inv, a2 * inv };
}

struct CookbookTerms
{
    // A is the square root of the linear gain: a gain of 4 gives A = 2, and peak then reaches A *
    // A = 4 at f.
    double A, cosw, sinw;
};

CookbookTerms cookbookTerms (double fs, double f, double gain) noexcept
{
    const auto w = 2.0 * pi * std::max (f, 2.0) / fs;
    // The gain floor keeps A above zero, because peak divides alpha by it.
    return { std::sqrt (std::max (gain, 1.0e-15)), std::cos (w), std::sin (w) };
}

CoefficientSet peak (double fs, double f, double q, double gain) noexcept
{
    const auto [A, cosw, sinw] = cookbookTerms (fs, f, gain);
    const auto alpha = sinw / (2.0 * q);
    return normalised (1.0 + alpha * A, -2.0 * cosw, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cosw, 1.0 - alpha / A);
}

// The gain settles at A * A towards 0 Hz and at 1 towards half the sample rate.
CoefficientSet lowShelf (double fs, double f, double q, double gain) noexcept
{
    const auto [A, cosw, sinw] = cookbookTerms (fs, f, gain);
    const auto beta = sinw * std::sqrt (A) / q;
    return normalised (A * ((A + 1.0) - (A - 1.0) * cosw + beta),
                       2.0 * A * ((A - 1.0) - (A + 1.0) * cosw),
                       A * ((A + 1.0) - (A - 1.0) * cosw - beta),
                       (A + 1.0) + (A - 1.0) * cosw + beta,
                       -2.0 * ((A - 1.0) + (A + 1.0) * cosw),
                       (A + 1.0) + (A - 1.0) * cosw - beta);
}

// Mirrors lowShelf by flipping the signs of the cosine terms: A * A is reached at the top and 0 Hz
// stays at 1.
CoefficientSet highShelf (double fs, double f, double q, double gain) noexcept
{
    const auto [A, cosw, sinw] = cookbookTerms (fs, f, gain);
    const auto beta = sinw * std::sqrt (A) / q;
    return normalised (A * ((A + 1.0) + (A - 1.0) * cosw + beta),
                       -2.0 * A * ((A - 1.0) + (A + 1.0) * cosw),
                       A * ((A + 1.0) + (A - 1.0) * cosw - beta),
                       (A + 1.0) - (A - 1.0) * cosw + beta,
                       2.0 * ((A - 1.0) - (A + 1.0) * cosw),
                       (A + 1.0) - (A - 1.0) * cosw - beta);
}

void addButterworth (CoefficientList& list, double fs, double f, int order, bool highPass) noexcept
{
    if (order <= 0)
        return;

    const auto sections = order / 2;

    // An odd order has one real pole, which the first-order section takes at the head of the list.
    // Order 3 adds one more section with q = 1 / (2 cos 60 degrees) = 1.
    if (order % 2 == 1)
    {
        list.add (highPass ? firstOrderHighPass (fs, f) : firstOrderLowPass (fs, f));

        for (int i = 0; i < sections; ++i)
        {
            const auto q = 1.0 / (2.0 * std::cos ((i + 1) * pi / order));
            list.add (highPass ? secondOrderHighPass (fs, f, q) : secondOrderLowPass (fs, f, q));
        }
        return;
    }

    for (int i = 0; i < sections; ++i)
    {
        // Order 2 gives q = 0.707; order 4 gives 0.541, then 1.307, so the most resonant section
        // comes last.
        const auto q = 1.0 / (2.0 * std::cos ((2 * i + 1) * pi / (2.0 * order)));
        list.add (highPass ? secondOrderHighPass (fs, f, q) : secondOrderLowPass (fs, f, q));
    }
}
} // namespace

double getDesignFrequency (double requested, double sampleRate) noexcept
{
    if (requested < 10.0)
        return 10.0;

    // The tangent grows without bound towards half the sample rate, so the ceiling stays just
    // under it: 23760 Hz at 48 kHz.
    return std::min (requested, 0.5 * 0.99 * sampleRate);
}

// Only the Butterworth types read order, and only the peak and the shelves read gain. Designs that
// use q divide by it, so it must not be zero. A Butterworth order of 0 or less yields an empty
// list.
CoefficientList designCoefficientList (const FilterInfo& info) noexcept
{
    CoefficientList list;
    const auto fs = info.sampleRate;
    const auto f = getDesignFrequency ((double) info.frequency, fs);
    const auto q = (double) info.q;
    const auto gain = (double) info.gain;
    // Anything beyond 32nd order would not fit the list; no owner asks for more than 4.
    const auto order = juce::jlimit (0, 2 * CoefficientList::capacity, info.order);

    switch (info.type)
    {
        case MSFilterType::ButterworthLowPass:  addButterworth (list, fs, f, order, false); break;
        case MSFilterType::ButterworthHighPass: addButterworth (list, fs, f, order, true); break;
        case MSFilterType::Peak:                list.add (peak (fs, f, q, gain)); break;
        case MSFilterType::LowPass:             list.add (secondOrderLowPass (fs, f, q)); break;
        case MSFilterType::HighPass:            list.add (secondOrderHighPass (fs, f, q)); break;
        case MSFilterType::BandPass:            list.add (bandPass (fs, f, q)); break;
        case MSFilterType::LowShelf:            list.add (lowShelf (fs, f, q, gain)); break;
        case MSFilterType::HighShelf:           list.add (highShelf (fs, f, q, gain)); break;
        case MSFilterType::AllPassButterworth:  list.add (allPass (fs, f, juce::MathConstants<double>::sqrt2)); break;
        case MSFilterType::AllPass:             list.add (allPass (fs, f, 1.0 / q)); break;
        case MSFilterType::Notch:               list.add (notch (fs, f, q)); break;
        // The list stays empty, so createSynchronousCoefficients leaves the sections with their
        // previous coefficients.
        default: break;
    }

    return list;
}

SectionCoefficients::Ptr makeCoefficients (const CoefficientSet& set)
{
    // The argument count decides how many values JUCE stores, and so the order the filter runs at;
    // the 1.0 is a0.
    if (set.firstOrder)
        return new SectionCoefficients (set.b0, set.b1, 1.0, set.a1);

    return new SectionCoefficients (set.b0, set.b1, set.b2, 1.0, set.a1, set.a2);
}

void writeCoefficients (SectionCoefficients& target, const CoefficientSet& set) noexcept
{
    auto* raw = target.getRawCoefficients();
    const auto size = target.coefficients.size();
    int written = 0;

    // The storage size decides the layout, not the set alone: a1 belongs at index 3 of five values
    // but at index 2 of three.
    if (size >= 5)
    {
        raw[0] = set.b0;
        raw[1] = set.b1;
        raw[2] = set.b2;
        raw[3] = set.a1;
        raw[4] = set.a2;
        written = 5;
    }
    else if (size >= 3 && set.firstOrder)
    {
        raw[0] = set.b0;
        raw[1] = set.b1;
        raw[2] = set.a1;
        written = 3;
    }
    else
    {
        return;
    }

    std::fill (raw + written, raw + size, 0.0);
}

void createSynchronousCoefficients (juce::OwnedArray<FilterSection>& sections, const FilterInfo& info) noexcept
{
    if (info.stages <= 0 || sections.isEmpty())
        return;

    const auto list = designCoefficientList (info);
    const auto perStage = sections.size() / info.stages;
    // Six sections in two stages give perStage = 3; a list of two sets then writes sections 0, 1,
    // 3 and 4, and sections 2 and 5 keep what they had.
    const auto setsToWrite = std::min (perStage, list.size);

    for (int stage = 0; stage < info.stages; ++stage)
        for (int k = 0; k < setsToWrite; ++k)
            if (auto* section = sections[stage * perStage + k]; section != nullptr && section->state != nullptr)
                writeCoefficients (*section->state, list.sets[(size_t) k]);
}
} // namespace zov::SynchronousCoefficients
