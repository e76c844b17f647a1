// Bot: plays the game headless through the same input path as a finger (scripted pointer events into
// the input system). It reads the screen's buttons (BotScreen): it takes or declines each video
// offer by its policy, presses continue, retry or decline where a screen shows one, and on the start
// screen touches the road to start the level once it is built; it steers the drapa sideways towards
// the clearest lane ahead (sphere casts against the obstacle layers) and prints one line per level
// (when the level is completed, so the result screen's offers count) and a summary. A level that
// runs longer than five minutes of game time, or a screen that offers nothing to press for a
// minute, is a hang: the bot stops the run with a non-zero status.
// Depends on the engine's input and physics queries, BotScreen, LevelManager, LevelController,
// DrapaBehaviour.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {
class GameObject;
class ScriptedInputSource;
}

namespace drapa {
class LevelManager;
class SplitMultiplierBehaviour;
}

namespace drapa::app {

// Which video offers the bot takes: every one, none, or each by a coin toss from the seed.
enum class BotVideos { Always, Never, Random };

// What the wallet holds, the level's diamonds and the icons still flying to the bar included.
struct WalletWorth {
    long long diamonds = 0, coins = 0;
};

class Bot final : public engine::FrameSystem {
public:
    static constexpr float kHangSeconds = 300.0f;
    static constexpr float kStuckSeconds = 60.0f;

    // `worst`: the bot takes the worst gate of every row, passes loose balls by and runs into the
    // walls. A level that this line wins too has no choice that matters.
    Bot(engine::ScriptedInputSource& finger, int levels, BotVideos videos = BotVideos::Random, uint32_t seed = 0,
        bool worst = false);
    ~Bot() override;

    void EndFrame() override;

    // Between levels, buy the ball upgrade whenever the diamonds reach (on by default).
    void SetBuyUpgrades(bool buy) { buyUpgrades_ = buy; }
    static constexpr int kMaxBuysPerVisit = 10;

    bool finished() const { return finished_; }
    // The process status: kExitOk when every level ended, else why the run stopped (ExitStatus.h).
    int exitStatus() const { return exitStatus_; }

private:
    enum class Phase { WaitLevel, Playing, Result };

    void Attach(LevelManager& manager);
    void OnLevelStarted();
    void OnLevelOver(bool won);
    void OnLevelEnded(bool won);
    // Takes or declines a video offer on screen, or presses the way on (not while playing);
    // true when the finger tapped something.
    bool ActOnScreen(bool playing);
    bool TakeVideo();
    void TapAt(glm::vec2 pixels);
    // Touches the road where no UI covers it.
    void TouchRoad();
    void Stuck(const char* where);
    void Steer();
    // The sideways position to steer for: the clearest lane ahead, loose balls as a bonus.
    float PlanLane(const glm::vec3& pos, float roadWidth, float halfWidth);
    // At a split lane whose numbers are up: the edge of the better side.
    std::optional<float> PlanSplitSide(const glm::vec3& pos, float roadWidth,
                                       const std::vector<SplitMultiplierBehaviour*>& splits) const;
    // Taps the middle of a shown UI object; false when it is hidden or not on the UI.
    bool TapShown(engine::GameObject* object);
    // What a player does on the start screen before the first touch: collect an offline gift, buy
    // the ball upgrade. True when it touched something (the start waits for the next look).
    bool HandleStartScreen();
    void PrintSummary();

    engine::ScriptedInputSource& finger_;
    int levels_;
    bool worst_ = false;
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
    float lastX_ = 0.0f;  // the drapa's x a frame ago: how fast it drifts
    // The band of road a moving bar has been seen to cover.
    struct Sweep {
        int id;
        float minX, maxX, minZ, maxZ;
    };
    std::vector<Sweep> sweeps_;
    std::string levelName_;
    int levelNumber_ = 0;
    int lastBalls_ = 0;  // balls the drapa last had while playing: what a finish received
    BotVideos videoPolicy_;
    std::mt19937 coin_;       // the bot's own: its choices never move the game's generator
    std::set<std::string> decided_;  // offers already taken or declined on this level
    int videosTaken_ = 0, videosGranted_ = 0;
    engine::ListenerId rewardListener_ = 0;
    float levelEnd_ = 0.0f;   // game time of the win or loss
    int64_t levelEndFrame_ = 0;
    std::chrono::steady_clock::time_point levelWallEnd_;
    bool levelWon_ = false;
    int ballsLeft_ = 0;       // what the drapa held as the level ended
    long long lostToObstacles_ = 0;  // balls cut by obstacles and pits in the level
    float lastAction_ = 0.0f;  // real time of the last tap or screen change
    float lastScan_ = 0.0f;    // real time the screen was last read while playing
    bool buyUpgrades_ = true;
    int buysThisVisit_ = 0;
    int upgradesBought_ = 0;
    long long diamondsSpent_ = 0;
    WalletWorth levelWorth_;  // the wallet as the level started
    WalletWorth levelPaid_;   // what the level paid in, as it ended
};

}  // namespace drapa::app
