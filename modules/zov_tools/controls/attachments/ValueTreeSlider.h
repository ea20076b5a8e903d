#pragma once

namespace zov
{
/** A slider that writes its tree property when the user changes the value and
    follows the property through a cached value, without a timer.

    Binding and following only show the property's value: a value the slider's
    range cannot hold is clamped on screen but never written back, so the owner
    may set the real range after binding. Give the range to the constructor when
    it is known, so the first value shown is already the right one. */
template <typename T>
class ValueTreeSlider : public T,
                        public juce::ValueTree::Listener
{
public:
    ValueTreeSlider (juce::ValueTree tree, const juce::Identifier& propertyToUse)
        : property (propertyToUse)
    {
        T::setName ("VT Slider " + property.toString());
        bindTo (std::move (tree));
        T::onValueChange = [this] { writeTree(); };
    }

    ValueTreeSlider (juce::ValueTree tree, const juce::Identifier& propertyToUse, juce::NormalisableRange<double> range)
        : property (propertyToUse)
    {
        T::setName ("VT Slider " + property.toString());
        T::setNormalisableRange (range);
        bindTo (std::move (tree));
        T::onValueChange = [this] { writeTree(); };
    }

    ~ValueTreeSlider() override
    {
        if constexpr (std::is_base_of_v<OpenGLSubRenderer, T>)
            this->leaveRenderer();

        cachedValue.getValueTree().removeListener (this);
    }

    void setNewProperty (juce::ValueTree tree, const juce::Identifier& newProperty)
    {
        cachedValue.getValueTree().removeListener (this);
        property = newProperty;
        bindTo (std::move (tree));
    }

    /** Range changes show the property's value within the new range again. */
    void setNormalisableRange (juce::NormalisableRange<double> range)
    {
        T::setNormalisableRange (range);
        showValue (cachedValue.get());
    }

    void setRange (double newMinimum, double newMaximum, double newInterval = 0.0)
    {
        T::setRange (newMinimum, newMaximum, newInterval);
        showValue (cachedValue.get());
    }

    /** A text the slider's value-from-text function refuses (reads as NaN) leaves
        the slider, and so the tree, where it is. */
    double getValueFromText (const juce::String& text) override
    {
        const auto v = T::getValueFromText (text);
        return std::isfinite (v) ? v : T::getValue();
    }

    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& changedProperty) override
    {
        // Only our own tree: a listener also hears namesake properties of sub-trees.
        if (changedProperty != property || changedTree != cachedValue.getValueTree() || writingTree)
            return;

        showValue ((double) changedTree.getProperty (property, 0.0));
    }

    bool writingTree = false;
    juce::Identifier property;
    juce::CachedValue<double> cachedValue;

private:
    void bindTo (juce::ValueTree tree)
    {
        cachedValue.referTo (tree, property, nullptr, 0.0);
        showValue (cachedValue.get());
        cachedValue.getValueTree().addListener (this);
    }

    // Without a notification, so nothing is written; a film strip still needs its frame.
    void showValue (double v)
    {
        T::setValue (v, juce::dontSendNotification);

        if constexpr (std::is_base_of_v<SliderUpdater::RateLimitedSlider, T>)
            T::valueChangedFns.callAll();
    }

    void writeTree()
    {
        const juce::ScopedValueSetter<bool> svs (writingTree, true);
        const auto v = T::getValue();

        if (! cachedValue.getValueTree().hasProperty (property) || cachedValue.get() != v)
            cachedValue.getValueTree().setProperty (property, v, nullptr);
    }

    JUCE_DECLARE_NON_COPYABLE (ValueTreeSlider)
};
} // namespace zov
