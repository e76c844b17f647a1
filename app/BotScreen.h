// BotScreen: what the bot sees of the UI: the buttons and toggles a finger could press now (drawn
// last frame, active, interactable, not covered by something drawn above them), each with its
// rectangle in pixels (y up), the text written on it and whether it carries the video mark ("▶")
// that promises a reward for watching an ad. The bot reads labels, never object names.
// Depends on UISystem, EventSystem, Selectable, Text.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}

namespace drapa::app {

struct ScreenButton {
    engine::ui::Rect rect;
    std::string label;  // every visible text on it, in hierarchy order
    bool video = false;
};

// The pressable buttons on screen, bottom layer first.
std::vector<ScreenButton> ReadScreenButtons();
// True when a press at `pixels` would land on the UI rather than the road.
bool IsOverUI(glm::vec2 pixels);
// True when a press at the middle of `object` would reach it (shown, not covered by a popup).
bool IsPressable(engine::GameObject* object);

}  // namespace drapa::app
