// InputPanel: press, move, swipe and tap events from the pointer.
#include "game/player/InputPanel.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"

namespace drapa {

// Turns pointer positions into press, move, swipe and tap events. Update reads the frame's presses
// and releases first, then passes the current position to PanelUpdate while the pointer is held.
// OnPointerDown opens a press, and moves and releases are ignored without one. The swipe flag,
// cleared at each press, decides at release whether a tap follows.
void InputPanel::Reflect(engine::TypeBuilder<InputPanel>& b) {
    b.Field("ReadPointerSource", &InputPanel::ReadPointerSource);
}

InputPanel::InputPanel() {
    // Firing never meets an empty list.
    for (InputEvent* e : {&OnTap, &OnInputStart, &OnInputEnd, &OnInputMove, &OnInputMovePosition})
        e->Add([](glm::vec2) {});
    for (engine::Event<>* e : {&OnSwipeLeft, &OnSwipeRight, &OnSwipeUp, &OnSwipeDown})
        e->Add([] {});
}

void InputPanel::OnPointerDown(glm::vec2 position) {
    // Listeners run before the new press is stored, so they still see the previous start position
    // and flags.
    OnInputStart.Fire(position);
    startingInputPosition = previousInputPosition = position;
    isInputActive = true;
    isSwipeDetected = false;
}

void InputPanel::OnPointerUp(glm::vec2 position) {
    if (!isInputActive) return;
    isInputActive = false;
    OnInputEnd.Fire(position);
    if (!isSwipeDetected) OnTap.Fire(position);
}

void InputPanel::PanelUpdate(glm::vec2 position) {
    if (!isInputActive) return;
    // The delta needs the old position, so it fires before that is overwritten.
    OnInputMove.Fire(position - previousInputPosition);
    previousInputPosition = position;
    OnInputMovePosition.Fire(position);
    if (isSwipeDetected) return;
    // Measured from the press, not the last frame, so slow drags add up to a swipe. The flag is
    // tested only above, so a diagonal of (0.15, 0.12) fires both right and up in this call.
    const glm::vec2 d = previousInputPosition - startingInputPosition;
    if (d.x > SWIPE_DISTANCE) OnSwipeRight.Fire(), isSwipeDetected = true;
    if (d.x < -SWIPE_DISTANCE) OnSwipeLeft.Fire(), isSwipeDetected = true;
    if (d.y > SWIPE_DISTANCE) OnSwipeUp.Fire(), isSwipeDetected = true;
    if (d.y < -SWIPE_DISTANCE) OnSwipeDown.Fire(), isSwipeDetected = true;
}

void InputPanel::Update() {
    if (!ReadPointerSource) return;
    engine::InputSystem* input = engine::InputSystem::GetMain();
    if (!input) return;
    const float dpi = input->GetDotsPerInch();
    for (const engine::PointerEvent& e : input->GetPointerEvents()) {
        const glm::vec2 inches = e.position / dpi;
        if (e.phase == engine::PointerPhase::Down) {
            // A press on a button or a popup belongs to it, not to the road.
            engine::ui::UISystem* ui = engine::ui::UISystem::GetMain();
            // Skipping the press leaves the panel inactive, so its later moves and release do
            // nothing either. The test takes the raw position, not inches.
            if (ui && ui->eventSystem().WasPressOverUI(e.position)) continue;
            OnPointerDown(inches);
        } else if (e.phase == engine::PointerPhase::Up) {
            OnPointerUp(inches);
        }
    }
    if (input->IsPointerPressed()) PanelUpdate(input->GetPointerPositionInches());
}

}  // namespace drapa
