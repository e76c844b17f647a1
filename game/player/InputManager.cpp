// InputManager: forwards listeners to the input panel.
#include "game/player/InputManager.h"

#include "engine/core/World.h"

namespace drapa {

// Stands between game code and the InputPanel, which it finds on first need and remembers. Each
// Add method registers a callback on one panel event and returns an id, which the caller keeps for
// the matching Remove method. Separately, OnEnable and OnDisable manage two listeners of its own
// that keep _hasInputStarted in step with the panel's start and end events.
InputPanel* InputManager::GetInputPanel() {
    if (!_inputPanel) _inputPanel = engine::FindObjectOfType<InputPanel>(true);
    return _inputPanel.Get();
}

// The callbacks capture this, so they have to be removed before the manager goes away; the ids are
// stored for that. If no panel exists at this moment, neither listener is registered until the
// next OnEnable.
void InputManager::OnEnable() {
    InputPanel* panel = GetInputPanel();
    if (!panel) return;
    startId_ = panel->OnInputStart.Add([this](glm::vec2) { _hasInputStarted = true; });
    endId_ = panel->OnInputEnd.Add([this](glm::vec2) { _hasInputStarted = false; });
}

void InputManager::OnDisable() {
    if (InputPanel* panel = _inputPanel.Get()) {
        panel->OnInputStart.Remove(startId_);
        panel->OnInputEnd.Remove(endId_);
    }
    // Back to zero, the value AddTo also uses for no registration, so old ids are not used twice.
    startId_ = endId_ = 0;
}

namespace {
// The event is passed as a pointer to member, so one template serves events with different
// callback types: &InputPanel::OnTap becomes panel->OnTap.Add(fn).
template <class E, class F>
engine::ListenerId AddTo(InputPanel* panel, E InputPanel::*event, F fn) {
    // Without a panel the callback is dropped, not queued: a panel that appears later will not
    // call it, and the caller has to add it again.
    return panel ? (panel->*event).Add(std::move(fn)) : 0;
}
template <class E>
void RemoveFrom(InputPanel* panel, E InputPanel::*event, engine::ListenerId id) {
    if (panel) (panel->*event).Remove(id);
}
}  // namespace

// Removal looks the panel up without searching again: a panel that is gone has nothing to remove.
engine::ListenerId InputManager::AddOnInputMove(InputEvent::Fn fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnInputMove, std::move(fn));
}
// The id must come from AddOnInputMove, because each Remove method touches a single event.
void InputManager::RemoveOnInputMove(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnInputMove, id);
}
// Independent of the listener OnEnable adds to the same event, so removing this one leaves
// _hasInputStarted working.
engine::ListenerId InputManager::AddOnInputStart(InputEvent::Fn fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnInputStart, std::move(fn));
}
void InputManager::RemoveOnInputStart(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnInputStart, id);
}
engine::ListenerId InputManager::AddOnInputEnd(InputEvent::Fn fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnInputEnd, std::move(fn));
}
void InputManager::RemoveOnInputEnd(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnInputEnd, id);
}
engine::ListenerId InputManager::AddOnTap(InputEvent::Fn fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnTap, std::move(fn));
}
void InputManager::RemoveOnTap(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnTap, id);
}
engine::ListenerId InputManager::AddOnInputMovePosition(InputEvent::Fn fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnInputMovePosition, std::move(fn));
}
void InputManager::RemoveOnInputMovePosition(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnInputMovePosition, id);
}
// Swipe callbacks take no argument, so the direction is known only from the event chosen. A
// listener for all four directions holds four ids and removes each through its own method.
engine::ListenerId InputManager::AddOnSwipeLeft(std::function<void()> fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnSwipeLeft, std::move(fn));
}
engine::ListenerId InputManager::AddOnSwipeRight(std::function<void()> fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnSwipeRight, std::move(fn));
}
engine::ListenerId InputManager::AddOnSwipeUp(std::function<void()> fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnSwipeUp, std::move(fn));
}
engine::ListenerId InputManager::AddOnSwipeDown(std::function<void()> fn) {
    return AddTo(GetInputPanel(), &InputPanel::OnSwipeDown, std::move(fn));
}
void InputManager::RemoveOnSwipeLeft(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnSwipeLeft, id);
}
void InputManager::RemoveOnSwipeRight(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnSwipeRight, id);
}
void InputManager::RemoveOnSwipeUp(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnSwipeUp, id);
}
void InputManager::RemoveOnSwipeDown(engine::ListenerId id) {
    RemoveFrom(_inputPanel.Get(), &InputPanel::OnSwipeDown, id);
}

}  // namespace drapa
