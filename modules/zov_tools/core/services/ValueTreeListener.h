#pragma once

namespace zov
{
/** A value-tree listener that remembers the trees it listens to and leaves them all
    when destroyed. The remembered copies keep the trees' data alive. */
class ValueTreeListener : public juce::ValueTree::Listener
{
public:
    ValueTreeListener() = default;
    ~ValueTreeListener() override;

    void addAsListenerToTree (juce::ValueTree tree);
    void clearValueTreesAsListener();

protected:
    juce::OwnedArray<juce::ValueTree> trees;

private:
    JUCE_DECLARE_NON_COPYABLE (ValueTreeListener)
};
} // namespace zov
