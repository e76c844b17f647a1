// EventSystem: routes pointer input to the UI. A press goes to the topmost pointer target under
// it (the last drawn; inactive, disabled and group-unblocked targets are not hit), then up the
// hierarchy to the nearest handler that takes events (a non-interactable button covers what is
// below it but lets the press rise to its parents). Moving past the drag threshold starts a drag
// on the nearest object above the target that handles drags (a list behind its buttons), which
// cancels the click. Release sends up, then click when released over the pressed object, then drag
// end. Depends on EventHandlers, UIDrawPass (the targets of the last drawn frame).
#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIDrawPass.h"

namespace engine::ui {

class EventSystem {
public:
    // Pixels a pressed pointer moves before a drag starts; the app scales it by the screen's dots
    // per inch.
    float dragThreshold = 10.0f;

    // The targets to hit-test against: the last frame the player saw.
    void SetTargets(const std::vector<RaycastTarget>* targets) { targets_ = targets; }
    // The topmost target under a point, or null.
    GameObject* Raycast(glm::vec2 screen) const;

    void Process(const UIPointerEvent& event);
    // Ends every gesture (focus lost): up and drag end are still delivered.
    void CancelAll();

    bool IsPointerOverUI(glm::vec2 screen) const { return Raycast(screen) != nullptr; }
    // Over the UI now, or a press there this frame hit the UI: a button whose click closed its popup
    // in the same frame still owned the press.
    bool WasPressOverUI(glm::vec2 screen) const;
    // A new frame's input: forgets the last frame's presses.
    void BeginFrame() { framePresses_.clear(); }
    // The gesture of a pointer while it is down, or null.
    const PointerEventData* GetPointer(int pointerId) const;

private:
    void Down(PointerEventData& p);
    void Move(PointerEventData& p);
    void Up(PointerEventData& p);

    const std::vector<RaycastTarget>* targets_ = nullptr;
    std::map<int, PointerEventData> pointers_;
    std::map<int, Ref<GameObject>> clickTargets_;  // the click handler found at the press
    std::vector<glm::vec2> framePresses_;          // this frame's presses that hit the UI
};

}  // namespace engine::ui
