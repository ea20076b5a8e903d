#pragma once

namespace zov
{
/** A slider that writes its tree property on every value change and follows the
    property through a cached value, without a timer. */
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

    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& changedProperty) override
    {
        // Only our own tree: a listener also hears namesake properties of sub-trees.
        if (changedProperty != property || changedTree != cachedValue.getValueTree() || writingTree)
            return;

        T::setValue ((double) changedTree.getProperty (property, 0.0), juce::sendNotificationAsync);
    }

    bool writingTree = false;
    juce::Identifier property;
    juce::CachedValue<double> cachedValue;

private:
    void bindTo (juce::ValueTree tree)
    {
        cachedValue.referTo (tree, property, nullptr, 0.0);
        T::setValue (cachedValue.get(), juce::sendNotificationAsync);
        cachedValue.getValueTree().addListener (this);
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
