#pragma once

namespace zov
{
/** A handle dragged inside an area component to set up to two parameters at once:
    its horizontal place in the area is the x axis's normalised value, its vertical
    place (top = 1) the y axis's. The owner fills the axes, the paint function and
    the callbacks after construction. Mouse positions are taken relative to the area,
    so the handle moving under the pointer does not feed back into the drag. */
class DraggableControl : public CachedImageComponent<juce::Component, false, int>,
                         public juce::ComponentListener,
                         public juce::SettableTooltipClient
{
public:
    /** One direction of the handle. */
    struct Axis
    {
        /** Clamps v to 0..1 and, unless the attachment is missing or busy, stores it
            and writes the mapped value. NaN is ignored. */
        void setNormalisedValue (float v);

        /** Its attachment's text for the current value, or empty. */
        juce::String getText() const;

        std::unique_ptr<ParameterAttachment> attachment;
        juce::NormalisableRange<float> range;
        std::atomic<float> value { 0.0f };
        /** Takes part in the current gesture: from mouse enter to mouse exit. */
        bool active = false;
        juce::String label;
        bool locked = false;
    };

    using PaintHandle = std::function<void (juce::Graphics&, juce::Rectangle<int> bounds, juce::Point<int> centre,
                                            bool xActive, bool yActive, float paintValue, bool enabled)>;

    /** Modifier drags lock to one axis once the pointer is this far from where the
        lock started. */
    static constexpr float lockDistance = 5.0f;
    static constexpr float touchWheelFactor = 0.01f;
    /** The first paint re-places the handle this soon after, checked this often. */
    static constexpr double firstPaintDelaySeconds = 0.001;
    static constexpr int firstPaintCheckMilliseconds = 10;

    /** areaComponent is not owned; the handle stops moving once it is gone. */
    DraggableControl (juce::Component& areaComponent, int handleWidth, int handleHeight);
    ~DraggableControl() override;

    /** Where the handle's centre belongs in the area, horizontally or vertically. */
    float getHandlePosition (bool horizontal) const;

    void updatePosition();
    void updatePopUpText();
    void setHovered (bool h);
    void refresh();

    /** Takes the component that receives wheel movements; its parameter (not owned,
        may be null) gives the pop-up text after a wheel movement. */
    void setWheelHandler (std::unique_ptr<juce::Component> handler, juce::RangedAudioParameter* handlerParameter);

    //==============================================================================
    void cachedImagePaint (juce::Graphics& g, juce::Rectangle<int> paintArea) override;
    void cachedResized() override;
    void cachedMoved() override;
    void cachedVisibilityChanged() override;
    void masterRendererSet() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;

    //==============================================================================
    bool paintSuppressed = false;
    PaintHandle paintHandle;
    std::function<void (const juce::MouseEvent&)> onMouseMove;
    /** After a drag moved an axis. */
    std::function<void()> onValueChange;
    /** Left or middle button; with the control's enabled state. */
    std::function<void (bool enabled)> onMouseDown;
    std::function<void (bool enabled, const juce::MouseEvent&)> onRightClick;
    std::function<void (bool enabled)> onDoubleClick;
    std::function<void (bool hovered)> onHoverChange;

    juce::Component::SafePointer<juce::Component> area;
    bool hovered = false, lockStarted = false, axisChosen = false, lockToX = false;
    float paintValue = 0.0f;
    float wheelSensitivity = 1.0f;
    bool setsMouseCursor = true;
    /** The handle lay partly outside the area at the last placement. */
    bool wasOutside = false;
    int handleWidth, handleHeight;
    juce::Point<float> lastMouseDown, lockOrigin, grabOffset;
    /** The area of the first paint with a size. */
    juce::Rectangle<int> lastPaintArea;
    DelayedActions delayedActions;
    std::unique_ptr<Axis> xAxis, yAxis;
    std::unique_ptr<juce::Component> wheelHandler;

private:
    void updateMouseCursor();
    void setPopUpText (const juce::String& text);
    /** e's position in the area's coordinates. */
    juce::Point<float> positionInArea (const juce::MouseEvent& e) const;

    juce::RangedAudioParameter* wheelParameter = nullptr;
    bool placing = false;

    JUCE_DECLARE_NON_COPYABLE (DraggableControl)
};
} // namespace zov
