#include <ZOVBinaryData.h>

namespace zov
{
PatchNotes::PatchNotes (const juce::String& notesText)
    : text (notesText)
{
    if (text.isEmpty())
        return;

    textEditor.setMultiLine (true, true);
    textEditor.setReadOnly (true);
    textEditor.setCaretVisible (true);
    textEditor.setScrollbarsShown (true);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (backgroundColour));
    textEditor.setFont (makeLegacyFont (textFontHeight));
    textEditor.setText (text, false);
    addAndMakeVisible (textEditor);

    okButton.setButtonText ("Ok");
    okButton.setColour (juce::TextButton::buttonColourId, juce::Colour (backgroundColour));
    okButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    addAndMakeVisible (okButton);
    okButton.onClick = [this] { exitModalState (closedResult); };

    logo = juce::ImageCache::getFromMemory (ZOVBinaryData::corvanelogo_png, ZOVBinaryData::corvanelogo_pngSize);
}

PatchNotes::~PatchNotes() = default;

void PatchNotes::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;

    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colours::white);
    g.drawRect (textEditor.getBounds().toFloat(), 1.0f);

    const auto top = juce::jmin (getHeight(), logoStripHeight);
    g.drawImage (logo, 2, 1, getWidth() / 6, top - 4, 0, 0, logo.getWidth(), logo.getHeight());
}

void PatchNotes::resized()
{
    if (text.isEmpty())
        return;

    const auto w = getWidth();
    const auto top = juce::jmin (getHeight(), logoStripHeight);
    const auto rest = getHeight() - top;
    const auto textHeight = rest - juce::jmin (rest, buttonStripHeight);

    textEditor.setBounds (0, top, w, textHeight);
    okButton.setBounds (w / 2 - buttonCentreOffset, top + textHeight, buttonWidth, buttonHeight);
}

juce::Rectangle<int> PatchNotes::boundsInEditor (int editorWidth, int editorHeight)
{
    return { editorWidth / 6, editorHeight / 6, (int) (editorWidth / 1.5), (int) (editorHeight / 1.5) };
}

PatchNotes* PatchNotes::showOver (juce::Component& component, const juce::String& notesText)
{
    // Without an editor the pane would be modal without being on screen, and block everything.
    auto* editor = component.findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (editor == nullptr)
        return nullptr;

    auto* pane = new PatchNotes (notesText);
    editor->addAndMakeVisible (pane);
    // In the editor's own coordinates: where the editor sits in its window does not matter.
    pane->setBounds (boundsInEditor (editor->getWidth(), editor->getHeight()));
    pane->closesWithEditor = true;
    pane->enterModalState (true, nullptr, true);
    return pane;
}

void PatchNotes::parentHierarchyChanged()
{
    // The editor is going (or let go of the pane): the modal manager does not delete a
    // pane whose parent is deleted, so it goes now, while the editor is still there.
    if (closesWithEditor && getParentComponent() == nullptr)
        delete this;
}
} // namespace zov
