// ScrollRect: drag, spring and coast.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"

namespace engine::ui {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap, accurate stand-in for exp(-x) over the range a frame covers.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // From 0 towards 10 at rest, with smoothTime 0.1 and deltaTime 0.1: omega is 20, x is 2, decay
    // about 0.147, change -10 and temp -20, so the result is about 5.59 and the velocity about
    // 58.8.
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Resistance grows with the pull, and the give approaches viewSize without reaching it: a pull
    // of 100 on a view of 400 gives about 48. The sign follows overStretch.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    const RectTransform* v = viewRect();
    const RectTransform* c = content.Get();
    if (!v || !c) return {};
    // Going through screen pixels brings in the content's own scale and position, which its local
    // rectangle lacks. It reads cached layout, so a moved content needs Refresh first.
    const Rect s = c->GetScreenRect();
    Rect b{v->ScreenToLocal(s.min), v->ScreenToLocal(s.max)};
    b = {glm::min(b.min, b.max), glm::max(b.min, b.max)};
    // Content smaller than the view behaves as if it filled it, growing around its pivot.
    const Rect view = v->rect();
    // With a view 400 high, content 100 high and pivot.y 1, the missing 300 all goes below, so the
    // top edge stays put.
    for (int a = 0; a < 2; ++a) {
        const float diff = view.size()[a] - b.size()[a];
        if (diff > 0.0f) {
            b.min[a] -= diff * c->pivot[a];
            b.max[a] += diff * (1.0f - c->pivot[a]);
        }
    }
    return b;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = viewBounds();
    Rect c = contentBounds();
    // With a view spanning x 0..400 and content 0..1000, a delta of 50 leaves a gap of 50 at the
    // left, so the offset is -50. contentBounds is at least as large as the view, so one edge per
    // axis is enough to correct.
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        if (c.min.x > view.min.x) {
            offset.x = view.min.x - c.min.x;
        } else if (c.max.x < view.max.x) {
            offset.x = view.max.x - c.max.x;
        }
    }
    if (vertical) {
        // A list reads from the top: a short list sticks to the top edge first.
        if (c.max.y < view.max.y) {
            offset.y = view.max.y - c.max.y;
        } else if (c.min.y > view.min.y) {
            offset.y = view.min.y - c.min.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present position, whatever the caller worked out for it.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        // contentBounds reads the cached screen rectangle, so without this the rest of the frame
        // would measure the content at its old place.
        c->Refresh();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v || !c || !isActiveAndEnabled()) return;
    // The pointer is measured in the viewport's units, which do not shift as the content moves.
    pointerStartLocal_ = v->ScreenToLocal(data.position);
    contentStartPosition_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    const glm::vec2 delta = v->ScreenToLocal(data.position) - pointerStartLocal_;
    // The position is rebuilt from the start of the drag on each event, so elastic resistance does
    // not compound from one event to the next.
    glm::vec2 position = contentStartPosition_ + delta;
    // CalculateOffset measures from where the content is now, so it gets the remaining move, not
    // the whole drag.
    const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = viewBounds().size();
        // Adding the offset has put the content exactly at its edge; this lets part of the pull
        // through again. An offset of -100 in a view of 400 ends about 48 past the edge.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewSize[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate can carry the content on from here.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0.0f, 0.0f};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    // Until both rectangles have been laid out their bounds mean nothing, and acting on them would
    // move the content wrongly.
    if (!c || !v || !c->hasLayout() || !v->hasLayout()) return;
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            // Each axis is handled by itself, and the spring takes precedence over coasting while
            // the content is past its edge.
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                // Speeds below one unit per second are cut to zero, as the decay alone would never
                // quite end the motion.
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to the power dt makes the slowdown independent of frame rate:
                // at 0.135, a speed of 200 falls to 27 after one second, however many frames that
                // takes.
                velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // prevPosition_ still holds the position from the end of the last pass, so it must not be
        // updated before this.
        const glm::vec2 now = (c->anchoredPosition - prevPosition_) / dt;
        // Blending evens out jerky pointer input: at dt 0.02 the weight is 0.2, so a jump from 0
        // to 500 gives 100 in the first frame. From 0.1 s upwards the new speed is taken whole.
        velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    const Rect vb = viewBounds(), cb = contentBounds();
    // The first pass has nothing to compare with and only records. Later, a resized view or
    // content raises the event too, not just a move.
    if (hasPrev_ &&
        (vb != prevViewBounds_ || cb != prevContentBounds_ || c->anchoredPosition != prevPosition_))
        onValueChanged.Invoke(normalizedPosition(), "ScrollRect.onValueChanged");
    prevViewBounds_ = vb;
    prevContentBounds_ = cb;
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const Rect view = viewBounds(), c = contentBounds();
    glm::vec2 n{0.0f};
    for (int a = 0; a < 2; ++a) {
        const float hidden = c.size()[a] - view.size()[a];
        if (hidden <= 0.0f) {
            // contentBounds pads small content to the view's size, so there is no range to divide
            // by and the answer is one end or the other.
            n[a] = view.min[a] > c.min[a] ? 1.0f : 0.0f;
        } else {
            // With a view spanning 0..400 and content -150..850, 600 is hidden and 150 of it lies
            // before the view, giving 0.25. A stretched elastic view can go below 0 or above 1.
            n[a] = (view.min[a] - c.min[a]) / hidden;
        }
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || !viewRect()) return;
    const Rect view = viewBounds(), cb = contentBounds();
    const float hidden = cb.size()[axis] - view.size()[axis];
    // The inverse of normalizedPosition: value 0.25 with 600 hidden puts the content's min 150
    // before the view's. The value is not clamped.
    const float wantedMin = view.min[axis] - value * hidden;
    glm::vec2 position = c->anchoredPosition;
    position[axis] += wantedMin - cb.min[axis];
    // Differences up to 0.01 are ignored, so setting the same position again does not stop a
    // coasting content.
    if (std::abs(c->anchoredPosition[axis] - position[axis]) > 0.01f) {
        c->anchoredPosition = position;
        c->Refresh();
        velocity_[axis] = 0.0f;
    }
}

}  // namespace engine::ui
