#pragma once

namespace zov
{
/** The vector passes of DynamicsProcessor over one block: levels, their dB, targets
    and the application of the gains. Each exists in a baseline build and, on x86
    processors with AVX2, a wider build that gives bit-identical results (the same
    operations in the same order, no fused multiply-adds). */
struct GainComputerKernels
{
    /** Levels above this (about +46 dB), infinity and NaN read as it. */
    static constexpr float maximumLevel = 200.0f;
    /** Levels in dB never go below this, and gains at or below it are silence. */
    static constexpr float floorDb = -100.0f;

    /** The louder of two channels (or one), limited to maximumLevel. */
    void (*stereoLevels) (const float* a, const float* b, float* levels, int numSamples) noexcept;
    void (*monoLevels) (const float* a, float* levels, int numSamples) noexcept;

    /** Levels to the envelope's input in place: |dB + offset|. */
    void (*envelopeInputs) (float* data, int numSamples, float offset) noexcept;

    /** Envelope values to target gains: slope * (value - 100 limited to [overMin, overMax]). */
    void (*targets) (const float* envelope, double* targets, int numSamples, float slope, float overMin, float overMax) noexcept;

    struct Extremes
    {
        float lowest, highest;
    };

    /** Gains in dB to the float they are applied as; returns the smallest and largest
        (numSamples >= 1; -0 counts as below 0). */
    Extremes (*narrow) (const double* gains, float* narrowed, int numSamples) noexcept;

    /** Multiplies one or two channels by the gains given in dB (within the range
        FastDecibels::decibelsToGains accepts). */
    void (*applyToStereo) (const float* dB, float* a, float* b, int numSamples) noexcept;
    void (*applyToMono) (const float* dB, float* a, int numSamples) noexcept;

    /** The build every processor can run. */
    static const GainComputerKernels& baseline() noexcept;

    /** The build for an available instruction set: the wider build for AVX2, the
        baseline for the others. */
    static const GainComputerKernels& forSet (InstructionSet set) noexcept;
};
} // namespace zov
