#pragma once

namespace zov
{
namespace ValueTreeCallbackUtility
{
    /** Lets callbacks of any value type be owned together. */
    class ValueTreeCallbackBase
    {
    public:
        virtual ~ValueTreeCallbackBase() = default;
    };
} // namespace ValueTreeCallbackUtility

/** Calls a function with a tree property's value: once at construction, then on
    every change of that property in a tree of the watched tree's type. */
template <typename ValueType>
class ValueTreeCallback : public ValueTreeCallbackUtility::ValueTreeCallbackBase,
                          public ValueTreeListener
{
public:
    ValueTreeCallback (juce::ValueTree tree, const juce::Identifier& propertyID, std::function<void (ValueType)>&& fn, bool = false)
        : property (propertyID), function (std::move (fn))
    {
        addAsListenerToTree (tree);

        if (function != nullptr)
            function (static_cast<ValueType> (tree.getProperty (property)));
    }

    ~ValueTreeCallback() override
    {
        clearValueTreesAsListener();
    }

    void valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& changedProperty) override
    {
        if (changedProperty != property || trees.isEmpty() || changedTree.getType() != trees.getFirst()->getType())
            return;

        if (function != nullptr)
            function (static_cast<ValueType> (changedTree.getProperty (property)));
    }

private:
    juce::Identifier property;
    std::function<void (ValueType)> function;
};

/** Owns value-tree callbacks; deletes them last to first. */
class ValueTreeCallbacks
{
public:
    ValueTreeCallbacks() = default;

    template <typename ValueType = int>
    ValueTreeCallback<ValueType>& add (juce::ValueTree tree, const juce::Identifier& propertyID, std::function<void (ValueType)> fn)
    {
        auto* callback = new ValueTreeCallback<ValueType> (std::move (tree), propertyID, std::move (fn));
        callbacks.add (callback);
        return *callback;
    }

    void add (std::unique_ptr<ValueTreeCallbackUtility::ValueTreeCallbackBase> callback) { callbacks.add (std::move (callback)); }
    int size() const noexcept { return callbacks.size(); }
    void clear() { callbacks.clear (true); }

private:
    juce::OwnedArray<ValueTreeCallbackUtility::ValueTreeCallbackBase> callbacks;

    JUCE_DECLARE_NON_COPYABLE (ValueTreeCallbacks)
};
} // namespace zov
