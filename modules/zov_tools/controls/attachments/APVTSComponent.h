#pragma once

namespace zov
{
/** A control that binds itself to one parameter by ID and can be rebound. T is a
    rate-limited slider kind or a toggle image button. */
template <typename T>
class APVTSComponent : public T
{
public:
    static constexpr bool isSlider = std::is_base_of_v<SliderUpdater::RateLimitedSlider, T>;
    using Binding = std::conditional_t<isSlider, APVTSSliderAttachment, APVTSButtonAttachment>;

    /** unused: kept for the film-strip knob's callers; it has no effect. */
    APVTSComponent (juce::AudioProcessorValueTreeState* storeToUse, const juce::String& id, bool unused = false)
        : store (storeToUse)
    {
        juce::ignoreUnused (unused);
        jassert (store != nullptr);
        setParameter (id);
    }

    ~APVTSComponent() override
    {
        if constexpr (std::is_base_of_v<OpenGLSubRenderer, T>)
            this->leaveRenderer();

        attachment.reset();
    }

    /** Rebinds the control; a change still pending for the old parameter is dropped. */
    void setParameter (const juce::String& id)
    {
        attachment.reset();
        parameterID = id;
        parameter = store->getParameter (id);
        T::setName (id);

        if constexpr (isSlider)
        {
            if constexpr (std::is_base_of_v<FilmStrip::Slider, T>)
                this->stripPainter.setName (id + " Film Strip");

            this->valueChangedFns.clear();
            this->initValueChangedFns();
        }

        // An unknown ID leaves the control unbound rather than pointing at nothing.
        if (parameter == nullptr)
        {
            jassertfalse;
            return;
        }

        attachment = std::make_unique<Binding> (*parameter, *this, nullptr);

        if constexpr (isSlider)
        {
            updatePopUpText();
            this->valueChangedFns.add ([this]
            {
                if (this->popUpEnabled && parameter != nullptr)
                    updatePopUpText();
            });
        }
    }

    std::unique_ptr<Binding> attachment;
    juce::String parameterID;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::AudioProcessorValueTreeState* store;

private:
    void updatePopUpText()
    {
        PopUpDisplay::setHolderText (*this, parameter->getText (parameter->getValue(), APVTSAttachment::maxTextLength));
    }

    JUCE_DECLARE_NON_COPYABLE (APVTSComponent)
};
} // namespace zov
