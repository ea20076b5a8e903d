#pragma once

namespace zov
{
/** Takes a raised crossfade flag whose change cannot alter the output (the
    same setting again, or a block the stage leaves alone) and applies it at
    once. Crossfading two identical runs is not neutral: the new run's input
    and output are both ramped, so the level would dip to 3/4 mid-block.
    A change that does alter the output keeps its flag for the crossfade.
    Audio thread, before the crossfading entry; `changesOutput` is read after
    the flag is taken, so it sees the pending value that raised it. */
template <typename Parameter, typename ChangesOutput>
void applySilentSwitch (Parameter& parameter, juce::dsp::AudioBlock<float> block, ChangesOutput&& changesOutput)
{
    // A plain load first: nearly every block finds no flag, and the exchange is a
    // locked instruction.
    if (! parameter.changed.load (std::memory_order_relaxed) || ! parameter.changed.exchange (false))
        return;

    if (changesOutput())
    {
        parameter.changed.exchange (true);
        return;
    }

    if (parameter.apply)
        parameter.apply (block);
}
} // namespace zov
