// PlayHarness: a TEMPORARY play harness, to be removed when the game screens exist (the start screen
// starts the level at the first touch, the win and lose screens complete it). Until then it does
// their level work: the first touch while the level waits starts it (LevelManager::StartLevel, through
// the offline guard's start gate; touches on the guard's popup or an ad are theirs), a
// touch after a win or a loss completes it (CompleteLevel). It logs the level's start, progress and
// end so that a headless run can be read. With autoplay (headless runs and screenshots) it plays its
// own finger: a press once the level is ready, then a slow drag from side to side, through the
// scripted input source when there is one (screenshots have none: the press is then made directly).
// Depends on the engine's input system and frame loop, LevelManager and DrapaBehaviour.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/runtime/FrameSystem.h"

namespace engine {
class InputSystem;
class ScriptedInputSource;
}  // namespace engine

namespace drapa::app {

class PlayHarness final : public engine::FrameSystem {
public:
    // `finger` may be null (a window or a screenshot); `autoplay` makes the harness touch by itself.
    PlayHarness(engine::InputSystem& input, engine::ScriptedInputSource* finger, bool autoplay);

    // After the frame: this frame's touch goes to the level, state changes and progress to the log,
    // and the autoplay finger scripts the next frame.
    void EndFrame() override;
    // A touch on a UI target (a button, a popup) is the UI's, not a start or a continue.
    void SetUiHitTest(std::function<bool(glm::vec2)> overUi) { overUi_ = std::move(overUi); }

    // Seconds of game time between two progress lines while playing.
    static constexpr float kProgressInterval = 5.0f;

private:
    enum class Finger { Up, Down };

    void OnTouch();
    void LogState();
    void PlayFinger();
    void Press(glm::vec2 pixels);
    void MoveTo(glm::vec2 pixels);
    void Release(glm::vec2 pixels);

    engine::InputSystem& input_;
    engine::ScriptedInputSource* finger_;
    bool autoplay_;
    int lastState_ = -1;
    float levelStartTime_ = 0.0f;
    float nextProgress_ = 0.0f;
    Finger fingerState_ = Finger::Up;
    float fingerSince_ = 0.0f;  // game time of the finger's last change of state
    int waitingFrames_ = 0;
    std::function<bool(glm::vec2)> overUi_;
    bool covered_ = false;  // the offline guard's popup or an ad was up at the end of the last frame
};

}  // namespace drapa::app
