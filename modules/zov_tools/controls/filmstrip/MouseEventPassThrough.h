#pragma once

namespace zov
{
/** A transparent component laid exactly over a hidden control; it hands every
    mouse event to the control (and to further targets), so coordinates coincide. */
class MouseEventPassThrough : public juce::Component,
                              public juce::SettableTooltipClient
{
public:
    explicit MouseEventPassThrough (juce::Component& targetToUse);
    ~MouseEventPassThrough() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;

    void visibilityChanged() override;
    void resized() override;

    std::vector<juce::Component::SafePointer<juce::Component>> targets;
    juce::Component* target;
    bool resizing = false;

private:
    template <typename Fn>
    void forward (Fn&& fn)
    {
        // Copied: a handler may add targets or destroy one.
        const auto current = targets;

        for (auto& t : current)
            if (auto* c = t.getComponent())
                fn (*c);
    }

    juce::Component* liveTarget() const;
    void rename();

    JUCE_DECLARE_NON_COPYABLE (MouseEventPassThrough)
};
} // namespace zov
