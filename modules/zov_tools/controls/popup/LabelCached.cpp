/*
 * Prepares a label's image parts and centres its text editor. JUCE calls onEditorShow as the
 * editor opens, which leads to centreEditor and its offset from editorYFor.
 */
namespace zov
{
void LabelCached::initialise()
{
    backgroundImage.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    cachedImage.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    cachedImage.setInterceptsMouseClicks (false, false);
    cachedImage.signalPaint (true);

    setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    setRepaintsOnMouseActivity (false);
    onTextChange = [] {};
    // Assigning another function to onEditorShow switches the centring off.
    onEditorShow = [this] { centreEditor(); };
}

LabelCached::~LabelCached() = default;

void LabelCached::paint (juce::Graphics& g)
{
    if (backgroundImage.getImage().isValid())
    {
        backgroundImage.setBounds (getLocalBounds());
        backgroundImage.paintEntireComponent (g, false);
    }

    juce::Label::paint (g);
}

int LabelCached::editorYFor (float fontHeight, int editorHeight, int labelHeight)
{
    // Half the label less half the font, less 4 pixels: a font of 12 in a label and editor of 40
    // gives 10.
    const auto half = labelHeight / 2;
    return fontHeight < (float) editorHeight ? (int) (-0.5f * fontHeight + (float) half - 4.0f) : 0;
}

void LabelCached::centreEditor()
{
    auto* editor = getCurrentTextEditor();

    if (editor == nullptr)
        return;

    // The text must sit at the editor's top, because the y offset below already does the vertical
    // centring.
    if (editor->getJustificationType() != juce::Justification::centredTop)
        editor->setJustification (juce::Justification::centredTop);

    const auto y = editorYFor (editor->getFont().getHeight(), editor->getHeight(), getHeight());
    editor->setBounds (0, y, getWidth(), getHeight());
}
} // namespace zov
