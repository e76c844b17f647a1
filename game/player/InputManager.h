// InputManager: the scene's way to the input panel's events; it finds the panel on first use and
// keeps HasInputStarted true between a press and its release. Removals are skipped once the panel is
// gone. Depends on ComponentSingleton, InputPanel.
#pragma once

#include "core/ComponentSingleton.h"
#include "engine/core/Reflection.h"
#include "game/player/InputPanel.h"

namespace drapa {

class InputManager : public ComponentSingleton<InputManager> {
public:
    static constexpr const char* kTypeName = "InputManager";

    static void Reflect(engine::TypeBuilder<InputManager>& b) {}

    InputPanel* GetInputPanel();
    bool HasInputStarted() const { return _hasInputStarted; }

    engine::ListenerId AddOnInputMove(InputEvent::Fn fn);
    void RemoveOnInputMove(engine::ListenerId id);
    engine::ListenerId AddOnInputStart(InputEvent::Fn fn);
    void RemoveOnInputStart(engine::ListenerId id);
    engine::ListenerId AddOnInputEnd(InputEvent::Fn fn);
    void RemoveOnInputEnd(engine::ListenerId id);
    engine::ListenerId AddOnTap(InputEvent::Fn fn);
    void RemoveOnTap(engine::ListenerId id);
    engine::ListenerId AddOnInputMovePosition(InputEvent::Fn fn);
    void RemoveOnInputMovePosition(engine::ListenerId id);
    engine::ListenerId AddOnSwipeLeft(std::function<void()> fn);
    engine::ListenerId AddOnSwipeRight(std::function<void()> fn);
    engine::ListenerId AddOnSwipeUp(std::function<void()> fn);
    engine::ListenerId AddOnSwipeDown(std::function<void()> fn);
    void RemoveOnSwipeLeft(engine::ListenerId id);
    void RemoveOnSwipeRight(engine::ListenerId id);
    void RemoveOnSwipeUp(engine::ListenerId id);
    void RemoveOnSwipeDown(engine::ListenerId id);

    // Engine hooks.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<InputPanel> _inputPanel;
    bool _hasInputStarted = false;
    engine::ListenerId startId_ = 0, endId_ = 0;
};

}  // namespace drapa
