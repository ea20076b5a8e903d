#pragma once

namespace zov
{
/** A modal pane showing patch notes over the middle of a plug-in editor: the maker's
    logo in a top strip, the text, and an "Ok" button (or Return) that closes it.
    A pane built with an empty text has no children and draws nothing.

    The pane draws with its editor's look-and-feel but keeps its colours on its own
    components, so opening it changes nothing in any editor's look; and it never
    outlives its editor, so that look-and-feel outlives the pane. Message thread only. */
class PatchNotes : public juce::Component
{
public:
    static constexpr juce::uint32 backgroundColour = 0xff1a1a1a;
    static constexpr int logoStripHeight = 25;
    static constexpr int buttonStripHeight = 30;
    static constexpr int buttonWidth = 40, buttonHeight = 25;
    /** The button's left edge this far left of the centre (it sits a little right of it). */
    static constexpr int buttonCentreOffset = 16;
    static constexpr float textFontHeight = 12.0f;
    static constexpr int closedResult = 1;

    explicit PatchNotes (const juce::String& notesText);
    ~PatchNotes() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Opens a new pane with the text over the middle of the plug-in editor that holds
        component, modal until it is dismissed. The editor's child, it is deleted when
        dismissed, when taken out of the editor, or at the latest when the editor goes.
        Returns the pane, or nullptr (nothing opened) when component is not inside a
        plug-in editor. */
    static PatchNotes* showOver (juce::Component& component, const juce::String& notesText);

    /** Where showOver puts the pane inside an editor of that size: the middle two thirds. */
    static juce::Rectangle<int> boundsInEditor (int editorWidth, int editorHeight);

    juce::String text;
    juce::TextEditor textEditor;
    juce::TextButton okButton;
    /** The maker's logo; null for an empty text. */
    juce::Image logo;

private:
    void parentHierarchyChanged() override;

    bool closesWithEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchNotes)
};
} // namespace zov
