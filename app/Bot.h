// Bot: plays the game headless through the same input path as a finger (scripted pointer events into
// the input system): it taps to start a level once it is generated, steers the drapa sideways
// towards the clearest lane ahead (sphere casts against the obstacle layers), taps to continue after
// a win or a loss, and prints one line per level and a summary. A level that runs longer than five
// minutes of game time is a hang: the bot stops the run with a non-zero status.
// Depends on the engine's input and physics queries, LevelManager, LevelController, DrapaBehaviour.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {
class ScriptedInputSource;
}

namespace drapa {
class LevelManager;
}

namespace drapa::app {

class Bot final : public engine::FrameSystem {
public:
    static constexpr float kHangSeconds = 300.0f;

    Bot(engine::ScriptedInputSource& finger, int levels);
    ~Bot() override;

    void EndFrame() override;

    bool finished() const { return finished_; }
    // 0 when every level ended, 3 on a hang, 4 when the game never offered a level.
    int exitStatus() const { return exitStatus_; }

private:
    enum class Phase { WaitLevel, WaitStartTap, Playing, WaitContinueTap };

    void Attach(LevelManager& manager);
    void OnLevelEnded(bool won);
    void Steer();
    // The sideways position to steer for: the clearest lane ahead, loose balls as a bonus.
    float PlanLane(const glm::vec3& pos, float roadWidth) const;
    // At a split lane whose numbers are up: the edge of the better side.
    std::optional<float> PlanSplitSide(const glm::vec3& pos, float roadWidth) const;
    void Tap();
    void PrintSummary();

    engine::ScriptedInputSource& finger_;
    int levels_;
    LevelManager* attached_ = nullptr;
    Phase phase_ = Phase::WaitLevel;
    bool generated_ = false;
    bool fingerDown_ = false;
    float fingerX_ = 0.0f;
    float phaseSince_ = 0.0f;  // game time
    float levelStart_ = 0.0f;
    int64_t levelStartFrame_ = 0;
    std::chrono::steady_clock::time_point levelWallStart_;
    std::chrono::steady_clock::time_point runWallStart_;
    int played_ = 0, won_ = 0, lost_ = 0;
    double gameSeconds_ = 0.0;
    bool finished_ = false;
    int exitStatus_ = 0;
    int waitFrames_ = 0;
    int planFrames_ = 0;
    float targetX_ = 0.0f;
    std::string levelName_;
    int levelNumber_ = 0;
    int lastBalls_ = 0;  // balls the drapa last had while playing: what a finish received
};

}  // namespace drapa::app
