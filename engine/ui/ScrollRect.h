// ScrollRect: the base scroll view. Dragging moves the content inside the viewport; past the
// content's edge an elastic view stretches with growing resistance and springs back when released
// (a critically damped spring whose time is `elasticity`), a clamped view stops at the edge, an
// unrestricted one never stops. Released with speed, the content coasts and slows by
// `decelerationRate` per second (the fraction of speed kept after one second). Runs in real time,
// so it scrolls at time scale 0. The drag hooks are virtual so a paged view can extend them.
// Depends on Behaviour, RectTransform, EventHandlers and UIEvent.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<glm::vec2> onValueChanged;

    static void Reflect(TypeBuilder<ScrollRect>& b);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }
    bool isDragging() const { return dragging_; }

    // 0 shows the content's left / bottom edge, 1 its right / top edge.
    glm::vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetNormalizedPosition(glm::vec2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Bounds in the viewport's own units, as of the last layout plus the content's moves since.
    Rect viewBounds() const;
    Rect contentBounds() const;
    RectTransform* viewRect() const;

    // The elastic give of a pull `overStretch` beyond the edge of a view `viewSize` long.
    static float RubberDelta(float overStretch, float viewSize);

protected:
    // How far the content must move back to sit inside the view after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedPosition(float value, int axis);

private:
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    Rect prevViewBounds_, prevContentBounds_;
    bool hasPrev_ = false;
};

// A critically damped move of `current` towards `target` over about `smoothTime` seconds;
// `velocity` carries the speed between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::MovementType> {
    static constexpr bool kDefined = true;
    using M = engine::ui::MovementType;
    static constexpr std::pair<M, const char*> kValues[] = {
        {M::Unrestricted, "Unrestricted"}, {M::Elastic, "Elastic"}, {M::Clamped, "Clamped"}};
};
