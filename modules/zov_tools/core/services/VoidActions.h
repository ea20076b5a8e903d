#pragma once

namespace zov
{
/** A list of functions called together, in the order added. */
class VoidActions
{
public:
    VoidActions() = default;
    ~VoidActions();

    void add (std::function<void()> fn);
    void callAll() const;
    size_t size() const noexcept { return functions.size(); }
    void clear() { functions.clear(); }

private:
    std::vector<std::function<void()>> functions;

    JUCE_DECLARE_NON_COPYABLE (VoidActions)
};

/** A modal-dialog callback that calls a function with the modal result. JUCE's
    modal component manager owns it and deletes it after the call. */
class ModalComponentAction : public juce::ModalComponentManager::Callback
{
public:
    explicit ModalComponentAction (std::function<void (int)> fn);

    void modalStateFinished (int returnValue) override;

private:
    std::function<void (int)> function;
};
} // namespace zov
