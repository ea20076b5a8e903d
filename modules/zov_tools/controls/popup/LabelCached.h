#pragma once

namespace zov
{
/** The toolkit's label (value boxes, level readouts, the pop-up's text): a label that
    carries a pop-up holder, may paint a background image under its text and opens its
    text editor vertically centred. */
class LabelCached : public juce::Label,
                    public PopUpDisplayHolder
{
public:
    template <typename... Args>
    explicit LabelCached (Args&&... args)
        : juce::Label (std::forward<Args> (args)...),
          imageDummy (cachedImage),
          passThrough (*this)
    {
        initialise();
    }

    ~LabelCached() override;

    void paint (juce::Graphics& g) override;

    /** Where the text editor goes for a label of this height and an editor font of
        fontHeight; used when the editor opens. */
    static int editorYFor (float fontHeight, int editorHeight, int labelHeight);

    juce::ImageComponent backgroundImage { {} };
    CachedImage cachedImage;
    CachedImageDummyComponent imageDummy;
    MouseEventPassThrough passThrough;

private:
    void initialise();
    void centreEditor();

    JUCE_DECLARE_NON_COPYABLE (LabelCached)
};
} // namespace zov
