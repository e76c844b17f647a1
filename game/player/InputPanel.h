// InputPanel: the full-screen input surface. A press, its moves and its release become events in
// inches: start, move deltas, positions, swipes past 0.1 inch (one per axis per press) and a tap when
// the press never swiped. It reads the frame's pointer from the engine's input system itself, so it
// works without the panel kit; the kit's pointer down and up reach the same handlers. A press over
// the UI (a button, a popup) is the UI's and starts nothing here.
// Depends on Event, InputSystem.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

using InputEvent = engine::Event<glm::vec2>;

class InputPanel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "InputPanel";
    static constexpr float SWIPE_DISTANCE = 0.1f;

    InputEvent OnTap, OnInputStart, OnInputEnd, OnInputMove, OnInputMovePosition;
    engine::Event<> OnSwipeLeft, OnSwipeRight, OnSwipeUp, OnSwipeDown;
    glm::vec2 startingInputPosition{0.0f};
    glm::vec2 previousInputPosition{0.0f};
    bool isInputActive = false;
    bool isSwipeDetected = false;
    // Read the engine's input system each frame (off when a panel kit forwards the pointer).
    bool ReadPointerSource = true;

    static void Reflect(engine::TypeBuilder<InputPanel>& b);

    InputPanel();
    // Positions in inches.
    void OnPointerDown(glm::vec2 position);
    void OnPointerUp(glm::vec2 position);
    void PanelUpdate(glm::vec2 position);

    // Engine hooks.
    void Update() override;
};

}  // namespace drapa
