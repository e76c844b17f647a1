// Slider: a value between a minimum and a maximum that the player sets by pressing or dragging
// along the slider; the fill rectangle and the handle follow the value. Depends on Selectable and
// UIEvent.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static constexpr const char* kTypeName = "Slider";

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    UIEvent<float> onValueChanged;

    static void Reflect(TypeBuilder<Slider>& b);

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDrag(PointerEventData& data) override;

    void Awake() override;
    // Also follows a value written straight into the field.
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateFromPointer(glm::vec2 screen);
    void UpdateVisuals();
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::SliderDirection> {
    static constexpr bool kDefined = true;
    using D = engine::ui::SliderDirection;
    static constexpr std::pair<D, const char*> kValues[] = {{D::LeftToRight, "LeftToRight"},
                                                            {D::RightToLeft, "RightToLeft"},
                                                            {D::BottomToTop, "BottomToTop"},
                                                            {D::TopToBottom, "TopToBottom"}};
};
