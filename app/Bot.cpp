// Bot: a finger that plays levels and reports them.
#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/BotScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/PickupBallBehaviour.h"
#include "game/track/MultiplierBehaviour.h"
#include "platform/OrboManager.h"
#include "game/track/SplitMultiplierBehaviour.h"

namespace drapa::app {

namespace {
constexpr float kTapDelay = 0.4f;         // a player's pause before touching a ready screen (real time)
constexpr float kLookAhead = 30.0f;       // metres of road the bot reads
constexpr float kPixelsPerMetre = 10.0f;  // finger travel per metre of sideways error
constexpr float kMaxFingerStep = 14.0f;   // pixels per frame: a brisk, human swipe
constexpr int kLanes = 9;
constexpr float kSplitLookAhead = 45.0f;  // a split lane's sides are read from this far
constexpr float kMysteryGuess = 10.0f;    // a hidden side: usually a reward, never known

glm::vec2 ScreenCentre() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f};
}

std::string TemplateName(const LevelBehaviour* level) {
    if (!level) return "?";
    std::string name = level->gameObject()->name();
    const std::string clone = "(Clone)";
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// Labels of the buttons that lead on without a video: continue, retry, decline, collect, close.
bool LeadsOn(const std::string& label) {
    for (const char* word : {"继续", "再来一次", "不了", "放弃", "领取", "关闭", "取消"})
        if (label.find(word) != std::string::npos) return true;
    return false;
}
}  // namespace

Bot::Bot(engine::ScriptedInputSource& finger, int levels, BotVideos videos, uint32_t seed)
    : finger_(finger),
      levels_(levels),
      runWallStart_(std::chrono::steady_clock::now()),
      videoPolicy_(videos),
      coin_(seed) {
    // The host's report is what a player sees as the reward arriving.
    rewardListener_ = OrboManager::OnRewardVideoResult.Add([this](const std::string&, bool granted) {
        if (granted) ++videosGranted_;
    });
}

Bot::~Bot() {
    OrboManager::OnRewardVideoResult.Remove(rewardListener_);
}

void Bot::Attach(LevelManager& manager) {
    attached_ = &manager;
    engine::Ref<LevelManager> alive = &manager;
    auto isAlive = [alive] { return bool(alive); };
    manager.OnLevelInit.Add(
        [this] {
            generated_ = false;
            phase_ = Phase::WaitLevel;
            decided_.clear();
            videosTaken_ = videosGranted_ = 0;
        },
        isAlive);
    manager.OnLevelGenerated.Add([this] { generated_ = true; }, isAlive);
    manager.OnLevelStart.Add([this] { OnLevelStarted(); }, isAlive);
    manager.OnLevelWin.Add([this] { OnLevelOver(true); }, isAlive);
    manager.OnLevelLose.Add([this] { OnLevelOver(false); }, isAlive);
    manager.OnLevelComplete.Add(
        [this] {
            if (phase_ == Phase::Result) OnLevelEnded(levelWon_);
        },
        isAlive);
}

void Bot::TapAt(glm::vec2 pixels) {
    if (fingerDown_) finger_.Release({fingerX_, ScreenCentre().y});
    finger_.Press(pixels);
    finger_.Release(pixels);
    fingerDown_ = false;
    lastAction_ = engine::Time::unscaledTime();
}

void Bot::TouchRoad() {
    // The middle of the screen, or the first point below it that no button or popup covers.
    const glm::vec2 c = ScreenCentre();
    for (int i = 0; i < 8; ++i) {
        const glm::vec2 p{c.x, c.y - float(i) * float(engine::Screen::height()) * 0.05f};
        if (!IsOverUI(p)) {
            TapAt(p);
            return;
        }
    }
    lastAction_ = engine::Time::unscaledTime();
}

bool Bot::TakeVideo() {
    switch (videoPolicy_) {
        case BotVideos::Always:
            return true;
        case BotVideos::Never:
            return false;
        case BotVideos::Random:
            return (coin_() & 1u) != 0;
    }
    return false;
}

bool Bot::ActOnScreen(bool playing) {
    const std::vector<ScreenButton> buttons = ReadScreenButtons();
    // Offers first: each is taken or declined once per level.
    for (const ScreenButton& b : buttons) {
        if (!b.video || decided_.count(b.label)) continue;
        decided_.insert(b.label);
        if (!TakeVideo()) continue;
        ++videosTaken_;
        TapAt(b.rect.center());
        return true;
    }
    if (playing) return false;
    // A declined offer's popup closes with its own button once it shows.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (it->video || !LeadsOn(it->label)) continue;
        TapAt(it->rect.center());
        return true;
    }
    return false;
}

void Bot::OnLevelStarted() {
    LevelController* controller = LevelController::Instance();
    levelName_ = TemplateName(controller ? controller->CurrentLevel.Get() : nullptr);
    if (attached_) levelNumber_ = attached_->Level();
    phase_ = Phase::Playing;
    levelStart_ = engine::Time::time();
    levelStartFrame_ = engine::Time::frameCount();
    levelWallStart_ = std::chrono::steady_clock::now();
    lastBalls_ = 0;
}

void Bot::OnLevelOver(bool won) {
    if (phase_ != Phase::Playing) return;
    levelWon_ = won;
    levelEnd_ = engine::Time::time();
    levelEndFrame_ = engine::Time::frameCount();
    levelWallEnd_ = std::chrono::steady_clock::now();
    // What the drapa holds as the level ends (a finish has taken them all).
    LevelController* controller = LevelController::Instance();
    const DrapaBehaviour* drapa = controller ? controller->CurrentDrapa() : nullptr;
    ballsLeft_ = drapa ? drapa->GetBallsCount() : 0;
    if (fingerDown_) {
        finger_.Release({fingerX_, ScreenCentre().y});
        fingerDown_ = false;
    }
    phase_ = Phase::Result;
    phaseSince_ = engine::Time::unscaledTime();
    lastAction_ = phaseSince_;
}

void Bot::OnLevelEnded(bool won) {
    const float seconds = levelEnd_ - levelStart_;
    const auto wall = std::chrono::duration<double, std::milli>(levelWallEnd_ - levelWallStart_);
    ++played_;
    won ? ++won_ : ++lost_;
    gameSeconds_ += seconds;
    // balls: what the drapa holds as the level ends (a finish has taken them all); finish_balls: what
    // reached the finish; videos: offers taken / rewards granted, the result screen's included.
    std::printf(
        "level %d template=\"%s\" result=%s balls=%d finish_balls=%d game_s=%.2f frames=%lld wall_ms=%.0f "
        "videos=%d/%d\n",
        levelNumber_, levelName_.c_str(), won ? "won" : "lost", ballsLeft_, won ? lastBalls_ : 0, seconds,
        static_cast<long long>(levelEndFrame_ - levelStartFrame_), wall.count(), videosTaken_, videosGranted_);
    std::fflush(stdout);
    phase_ = Phase::WaitLevel;
    if (played_ >= levels_) {
        finished_ = true;
        PrintSummary();
        engine::Application::Quit();
    }
}

std::optional<float> Bot::PlanSplitSide(const glm::vec3& pos, float roadWidth) const {
    // A split lane sends the columns left of its divider one way and the rest the other: to keep the
    // whole drapa, stand at the edge of the side that reads better.
    struct Side {
        float x, value;
    };
    std::vector<Side> sides;
    for (SplitMultiplierBehaviour* s : engine::World::Current().FindObjectsOfType<SplitMultiplierBehaviour>()) {
        if (s->isUsed) continue;
        const glm::vec3 sp = s->transform()->position();
        if (sp.z <= pos.z || sp.z > pos.z + kSplitLookAhead) continue;
        const engine::TextLabel* label = s->_rewardText.Get();
        const bool shown = label && label->gameObject()->activeInHierarchy();
        if (shown && label->text.empty()) return std::nullopt;  // numbers not up yet: keep the middle
        sides.push_back({sp.x, shown ? float(std::atoi(label->text.c_str())) : kMysteryGuess});
    }
    if (sides.size() < 2) return std::nullopt;
    const auto best = std::max_element(sides.begin(), sides.end(),
                                       [](const Side& a, const Side& b) { return a.value < b.value; });
    return best->x < pos.x ? -roadWidth : roadWidth;
}

float Bot::PlanLane(const glm::vec3& pos, float roadWidth) const {
    if (auto side = PlanSplitSide(pos, roadWidth)) return *side;
    static const engine::LayerMask obstacles =
        engine::LayerMask::GetMask({"Obstacle", "Moving Obstacle", "DestructibleObstacle"});
    // Loose balls ahead are worth a detour; what is behind is gone.
    std::vector<glm::vec3> pickups;
    for (PickupBallBehaviour* p : engine::World::Current().FindObjectsOfType<PickupBallBehaviour>()) {
        const glm::vec3 pp = p->transform()->position();
        if (pp.z > pos.z + 1.0f && pp.z < pos.z + kLookAhead) pickups.push_back(pp);
    }
    // Gates show what they will do to the drapa ("+24", "-17"); a player reads the nearest pair.
    struct Gate {
        float x, z, value;
    };
    std::vector<Gate> gates;
    float nearestGateZ = 1e9f;
    for (MultiplierBehaviour* g : engine::World::Current().FindObjectsOfType<MultiplierBehaviour>()) {
        if (g->isUsed || !g->AmountText) continue;
        const glm::vec3 gp = g->transform()->position();
        if (gp.z <= pos.z || gp.z > pos.z + kLookAhead) continue;
        const std::string& text = g->AmountText->text;
        const float value = text.empty() ? 0.0f : float(std::atoi(text.c_str()));
        gates.push_back({gp.x, gp.z, value});
        nearestGateZ = std::min(nearestGateZ, gp.z);
    }
    // The lane whose sphere cast runs furthest wins, then the best gate of the nearest row, then the one
    // with most loose balls; nearer lanes win ties, so the bot does not wander.
    float bestX = pos.x, bestScore = -1e9f;
    const float half = roadWidth * 0.5f - 1.0f;
    for (int i = 0; i < kLanes; ++i) {
        const float x = -half + 2.0f * half * float(i) / float(kLanes - 1);
        engine::RaycastHit hit;
        const glm::vec3 origin{x, pos.y + 0.6f, pos.z + 0.5f};
        float clear = kLookAhead;
        if (engine::Physics::SphereCast(origin, 0.8f, {0, 0, 1}, hit, kLookAhead, obstacles))
            clear = hit.distance;
        int balls = 0;
        for (const glm::vec3& pp : pickups)
            balls += std::abs(pp.x - x) < 1.2f ? 1 : 0;
        float gate = 0.0f, gateDistance = 1e9f;
        for (const Gate& g : gates) {
            if (g.z > nearestGateZ + 2.0f) continue;  // only the row coming up
            const float d = std::abs(g.x - x);
            if (d < gateDistance) {
                gateDistance = d;
                gate = g.value;
            }
        }
        // A gate's balls outweigh everything but a wall in the way.
        const float gateScore = gates.empty() ? 0.0f : std::clamp(gate, -50.0f, 50.0f) * 0.6f;
        const float score = clear + gateScore + 2.0f * float(balls) - 0.15f * std::abs(x - pos.x);
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

void Bot::Steer() {
    LevelController* controller = LevelController::Instance();
    DrapaBehaviour* drapa = controller ? controller->CurrentDrapa() : nullptr;
    if (!drapa) return;
    const glm::vec3 pos = drapa->transform()->position();
    float roadWidth = 10.0f;
    if (auto* steering = drapa->GetComponent<DrapaController>()) roadWidth = steering->RoadWidth;
    // Reading the road is the costly part: a fresh plan a tenth of a second, steering every frame.
    if (planFrames_-- <= 0) {
        planFrames_ = 6;
        targetX_ = PlanLane(pos, roadWidth);
    }
    const float bestX = targetX_;
    const glm::vec2 c = ScreenCentre();
    const float step = std::clamp((bestX - pos.x) * kPixelsPerMetre, -kMaxFingerStep, kMaxFingerStep);
    if (!fingerDown_ || fingerX_ + step < 20.0f || fingerX_ + step > float(engine::Screen::width()) - 20.0f) {
        // Out of screen to swipe on: lift and put the finger back in the middle, as a player would.
        if (fingerDown_) finger_.Release({fingerX_, c.y});
        fingerX_ = c.x;
        finger_.Press({fingerX_, c.y});
        fingerDown_ = true;
        return;
    }
    if (std::abs(step) > 0.01f) {
        fingerX_ += step;
        finger_.Move({fingerX_, c.y});
    }
}

void Bot::Stuck(const char* where) {
    std::printf("bot: error: nothing to press on the %s for %.0f s (level %d)\n", where, double(kStuckSeconds),
                attached_ ? attached_->Level() : 0);
    exitStatus_ = 5;
    finished_ = true;
    PrintSummary();
    engine::Application::Quit();
}

void Bot::EndFrame() {
    if (finished_) return;
    LevelManager* manager = LevelManager::Instance();
    if (manager && manager != attached_) Attach(*manager);
    if (!manager) {
        if (++waitFrames_ > 600) {
            std::printf("bot: error: no level manager after %d frames\n", waitFrames_);
            exitStatus_ = 4;
            finished_ = true;
            engine::Application::Quit();
        }
        return;
    }
    const float real = engine::Time::unscaledTime();
    const bool rested = real - lastAction_ >= kTapDelay;
    switch (phase_) {
        case Phase::WaitLevel:
            // The start screen: its offers, then a touch on the road once the level is built.
            if (rested && !ActOnScreen(false) && generated_ && manager->IsNotPlaying()) TouchRoad();
            if (real - lastAction_ > kStuckSeconds) Stuck("start screen");
            break;
        case Phase::Playing:
            if (manager->IsPlaying()) {
                // Reading the screen costs more than steering: twice a second is a player's glance.
                bool tapped = false;
                if (rested && real - lastScan_ >= 0.5f) {
                    lastScan_ = real;
                    tapped = ActOnScreen(true);
                }
                if (!tapped) Steer();
                // A finish takes the balls it counts; what it had to count is the last number seen.
                LevelController* controller = LevelController::Instance();
                if (DrapaBehaviour* d = controller ? controller->CurrentDrapa() : nullptr)
                    if (d->GetBallsCount() > 0) lastBalls_ = d->GetBallsCount();
            }
            if (engine::Time::time() - levelStart_ > kHangSeconds) {
                std::printf("bot: error: level %d (%s) still running after %.0f s of game time\n",
                            levelNumber_, levelName_.c_str(), double(kHangSeconds));
                exitStatus_ = 3;
                finished_ = true;
                PrintSummary();
                engine::Application::Quit();
            }
            break;
        case Phase::Result:
            if (rested) ActOnScreen(false);
            if (real - lastAction_ > kStuckSeconds) Stuck(levelWon_ ? "win screen" : "lose screen");
            break;
    }
    finger_.EndFrame();
}

void Bot::PrintSummary() {
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runWallStart_).count();
    const double speed = wallMs > 0 ? gameSeconds_ * 1000.0 / wallMs : 0.0;
    std::printf("bot: levels=%d won=%d lost=%d win_rate=%.2f game_s=%.1f wall_ms=%.0f speed=%.0fx\n", played_,
                won_, lost_, played_ ? double(won_) / played_ : 0.0, gameSeconds_, wallMs, speed);
    std::fflush(stdout);
}

}  // namespace drapa::app
