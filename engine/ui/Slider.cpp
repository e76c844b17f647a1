// Slider: value arithmetic and the fill and handle anchors.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::Reflect(TypeBuilder<Slider>& b) {
    b.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::Clamped(float v) const {
    // The bounds are ordered first because std::clamp needs low not above high, and minValue may
    // be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range and would divide by zero.
    if (maxValue == minValue) return 0.0f;
    // Also works with reversed bounds: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    const float c = Clamped(v);
    // The comparison uses the clamped value, so pushing further past an end neither redraws nor
    // notifies.
    if (c == value) return;
    value = c;
    // The visuals are updated before the event, so handlers find the anchors matching the new
    // value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value, "Slider.onValueChanged");
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings a starting value into range without raising onValueChanged.
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    UpdateFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    UpdateFromPointer(data.position);
}

void Slider::UpdateFromPointer(glm::vec2 screen) {
    // Checked for each drag event as well, so a control disabled in mid-drag stops following the
    // pointer.
    if (!IsInteractable()) return;
    // The track is the handle's or the fill's parent; the slider itself when it has neither.
    const RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->GetScreenRect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float extent = r.size()[axis];
    if (extent <= 0.0f) return;
    // The pointer may leave the track during a drag, and the value then stays at the nearer end.
    float n = std::clamp((screen[axis] - r.min[axis]) / extent, 0.0f, 1.0f);
    // A pointer a quarter of the way from the left reads as 0.75 when the direction is
    // RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.Get()) {
        // Both axes are reset first, so a change of direction leaves no old anchor behind.
        f->anchorMin = {0.0f, 0.0f};
        f->anchorMax = {1.0f, 1.0f};
        if (reversed) {
            // A reversed fill grows from the far end: at 0.25 it spans 0.75 to 1.
            f->anchorMin[axis] = 1.0f - n;
        } else {
            f->anchorMax[axis] = n;
        }
    }
    if (RectTransform* h = handleRect.Get()) {
        h->anchorMin = {0.0f, 0.0f};
        h->anchorMax = {1.0f, 1.0f};
        // Both anchors meet at one point on this axis, so the handle's length there comes from its
        // sizeDelta alone, while on the other axis it stretches with the track.
        h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1.0f - n : n;
    }
}

}  // namespace engine::ui
