// PointerEvent: the UI's own pointer input (what the app feeds from engine/input, or a test
// directly) and the per-gesture data the event system hands to handlers. Positions are pixels with
// the origin at the bottom-left and y up. Depends on GLM and Ref.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerAction { Down, Move, Up };

struct UIPointerEvent {
    PointerAction action = PointerAction::Down;
    glm::vec2 position{0.0f};
    int pointerId = 0;
};

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
    // Handlers may turn this off in their potential-drag hook to start dragging at once (sliders).
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    Ref<GameObject> pointerCurrentRaycast;  // the topmost target under the pointer now
    Ref<GameObject> pointerPressRaycast;    // the topmost target when it went down
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    bool used = false;
};

}  // namespace engine::ui
