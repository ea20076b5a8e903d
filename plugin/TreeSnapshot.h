#pragma once

#include <zov_tools/include_zov_tools.h>

#include <memory>

/** An XML copy of a value tree that any thread may take.

    The tree itself belongs to the message thread (or a thread holding the
    message-manager lock); the copy is rebuilt on that thread whenever the tree
    changes, so a host saving from its own thread never reads the live tree
    mid-change. */
class TreeSnapshot : private juce::ValueTree::Listener
{
public:
    explicit TreeSnapshot (juce::ValueTree treeToFollow);
    ~TreeSnapshot() override;

    /** The tree as it was after its last change, or null while the tree is invalid. Any thread. */
    std::shared_ptr<const juce::XmlElement> get() const;

private:
    void refresh();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { refresh(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { refresh(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { refresh(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { refresh(); }
    void valueTreeRedirected (juce::ValueTree&) override { refresh(); }

    juce::ValueTree tree;
    mutable juce::SpinLock lock;
    std::shared_ptr<const juce::XmlElement> snapshot;

    JUCE_DECLARE_NON_COPYABLE (TreeSnapshot)
};
