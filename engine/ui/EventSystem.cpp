// EventSystem: the press, drag and release rules.
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Turns raw down, move and up events into handler calls, with one gesture record per pointer id. A
// down finds the press, click and drag targets by hit-testing the last drawn targets from the top;
// moves may turn the press into a drag; the up delivers release, click and drag end in that order.
// Handlers run in the middle of these steps and may change the gesture state, so targets are held
// as references that are fetched again before use.
GameObject* EventSystem::Raycast(glm::vec2 screen) const {
    if (!targets_) return nullptr;
    for (auto it = targets_->rbegin(); it != targets_->rend(); ++it) {
        Graphic* g = it->graphic.Get();
        // The list is a frame old: re-check what may have changed since it was drawn.
        if (!g || g->isDestroyed() || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
        if (!it->screenRect.Contains(screen) || !it->clip.Contains(screen)) continue;
        // A target whose groups do not block is passed over, and the search goes on to what was
        // drawn beneath it.
        if (!ResolveGroups(g->gameObject()).blocksRaycasts) continue;
        return g->gameObject();
    }
    return nullptr;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process(const UIPointerEvent& event) {
    switch (event.action) {
        case PointerAction::Down: {
            if (auto it = pointers_.find(event.pointerId); it != pointers_.end()) {
                // A down without an up (a lost release): finish the old gesture first.
                PointerEventData old = it->second;
                // The new press point serves as the missing release point, so the old gesture
                // clicks only if the new press lands on the same click handler.
                old.position = event.position;
                Up(old);
                pointers_.erase(event.pointerId);
            }
            PointerEventData p;
            p.pointerId = event.pointerId;
            p.position = event.position;
            p.pressPosition = event.position;
            Down(p);
            // Stored once Down has filled in the targets; while the press handlers run, GetPointer
            // still returns null for this pointer.
            pointers_[event.pointerId] = p;
            break;
        }
        case PointerAction::Move: {
            auto it = pointers_.find(event.pointerId);
            if (it == pointers_.end()) return;  // hovering: the game has no hover states
            // Handlers may end gestures from inside (a panel closing): work on a copy.
            PointerEventData p = it->second;
            p.delta = event.position - p.position;
            p.position = event.position;
            Move(p);
            // Written back only if the entry is still there: a handler that called CancelAll has
            // emptied the map, and storing the copy would revive a gesture that has already ended.
            if (auto again = pointers_.find(event.pointerId); again != pointers_.end()) again->second = p;
            break;
        }
        case PointerAction::Up: {
            auto it = pointers_.find(event.pointerId);
            if (it == pointers_.end()) return;
            PointerEventData p = it->second;
            p.delta = event.position - p.position;
            p.position = event.position;
            // A release can arrive at a new position with no move before it. Running Move first
            // lets that last step still start or advance a drag before the release is handled.
            if (p.delta != glm::vec2(0.0f)) Move(p);
            pointers_.erase(it);
            Up(p);
            break;
        }
    }
}

bool EventSystem::WasPressOverUI(glm::vec2 screen) const {
    for (const glm::vec2& p : framePresses_)
        if (p == screen) return true;
    return IsPointerOverUI(screen);
}

void EventSystem::CancelAll() {
    std::map<int, PointerEventData> live;
    // Emptied before any handler runs, so code called from Up sees no live gestures and a nested
    // CancelAll has nothing left to end.
    live.swap(pointers_);
    for (auto& [id, p] : live) {
        p.eligibleForClick = false;
        Up(p);
    }
}

void EventSystem::Down(PointerEventData& p) {
    GameObject* hit = Raycast(p.position);
    p.pointerCurrentRaycast = hit;
    p.pointerPressRaycast = hit;
    p.eligibleForClick = true;
    p.delta = {0.0f, 0.0f};
    if (!hit) return;
    // At most 16 presses are remembered per frame, which bounds the list if BeginFrame is not
    // called.
    if (framePresses_.size() < 16) framePresses_.push_back(p.position);
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    GameObject* click = FindHandlerObject<IPointerClickHandler>(hit);
    // An object that only clicks still owns the press, so the release can find it.
    p.pointerPress = press ? press : click;
    // Kept apart from pointerPress because the two can differ: a child may take the down while its
    // parent takes the click.
    clickTargets_[p.pointerId] = click;
    GameObject* drag = FindHandlerObject<IDragHandler>(hit);
    p.pointerDrag = drag;
    p.useDragThreshold = true;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Move(PointerEventData& p) {
    p.pointerCurrentRaycast = Raycast(p.position);
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // Measured from the press point, not from the previous move, so slow movement adds up:
        // with a threshold of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10
        // away.
        const bool past = !p.useDragThreshold || glm::length(p.position - p.pressPosition) >= dragThreshold;
        if (!past) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // The drag takes the gesture from whatever was pressed: it hears its release now, and
        // no click follows.
        GameObject* press = p.pointerPress.Get();
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
        }
        drag = p.pointerDrag.Get();  // a begin-drag handler may have destroyed it
        if (!drag) return;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Up(PointerEventData& p) {
    GameObject* hit = Raycast(p.position);
    p.pointerCurrentRaycast = hit;
    if (GameObject* press = p.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* click = clickTargets_[p.pointerId].Get();
        // The release must resolve to the same click handler as the press, not to the same
        // graphic: pressing a button's label and releasing on its background still clicks if both
        // lead up to that button.
        if (p.eligibleForClick && click && FindHandlerObject<IPointerClickHandler>(hit) == click)
            Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    clickTargets_.erase(p.pointerId);
    if (p.dragging)
        if (GameObject* drag = p.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
}

}  // namespace engine::ui
