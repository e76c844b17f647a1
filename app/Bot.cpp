// Bot: a finger that plays levels and reports them.
#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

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
#include "game/track/SplitMultiplierBehaviour.h"

namespace drapa::app {

namespace {
constexpr float kTapDelay = 0.4f;         // a player's pause before touching a ready screen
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
}  // namespace

Bot::Bot(engine::ScriptedInputSource& finger, int levels)
    : finger_(finger), levels_(levels), runWallStart_(std::chrono::steady_clock::now()) {}

Bot::~Bot() = default;

void Bot::Attach(LevelManager& manager) {
    attached_ = &manager;
    engine::Ref<LevelManager> alive = &manager;
    auto isAlive = [alive] { return bool(alive); };
    manager.OnLevelInit.Add(
        [this] {
            generated_ = false;
            phase_ = Phase::WaitLevel;
        },
        isAlive);
    manager.OnLevelGenerated.Add([this] { generated_ = true; }, isAlive);
    manager.OnLevelWin.Add([this] { OnLevelEnded(true); }, isAlive);
    manager.OnLevelLose.Add([this] { OnLevelEnded(false); }, isAlive);
}

void Bot::Tap() {
    const glm::vec2 c = ScreenCentre();
    if (fingerDown_) finger_.Release({fingerX_, c.y});
    finger_.Press(c);
    finger_.Release(c);
    fingerDown_ = false;
}

void Bot::OnLevelEnded(bool won) {
    if (phase_ != Phase::Playing) return;
    const float now = engine::Time::time();
    const float seconds = now - levelStart_;
    const auto wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - levelWallStart_);
    ++played_;
    won ? ++won_ : ++lost_;
    gameSeconds_ += seconds;
    // balls: what the drapa holds as the level ends (a finish has taken them all); finish_balls: what
    // reached the finish.
    LevelController* controller = LevelController::Instance();
    const DrapaBehaviour* drapa = controller ? controller->CurrentDrapa() : nullptr;
    const int ballsLeft = drapa ? drapa->GetBallsCount() : 0;
    std::printf(
        "level %d template=\"%s\" result=%s balls=%d finish_balls=%d game_s=%.2f frames=%lld wall_ms=%.0f\n",
        levelNumber_, levelName_.c_str(), won ? "won" : "lost", ballsLeft, won ? lastBalls_ : 0, seconds,
        static_cast<long long>(engine::Time::frameCount() - levelStartFrame_), wall.count());
    std::fflush(stdout);
    if (fingerDown_) {
        finger_.Release({fingerX_, ScreenCentre().y});
        fingerDown_ = false;
    }
    phase_ = Phase::WaitContinueTap;
    phaseSince_ = now;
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

void Bot::EndFrame() {
    if (finished_) return;
    const float now = engine::Time::time();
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
    switch (phase_) {
        case Phase::WaitLevel:
            if (generated_ && manager->IsNotPlaying()) {
                phase_ = Phase::WaitStartTap;
                phaseSince_ = now;
            }
            break;
        case Phase::WaitStartTap:
            if (now - phaseSince_ >= kTapDelay) {
                LevelController* controller = LevelController::Instance();
                levelName_ = TemplateName(controller ? controller->CurrentLevel.Get() : nullptr);
                levelNumber_ = manager->Level();
                Tap();
                phase_ = Phase::Playing;
                levelStart_ = now;
                levelStartFrame_ = engine::Time::frameCount();
                levelWallStart_ = std::chrono::steady_clock::now();
                lastBalls_ = 0;
            }
            break;
        case Phase::Playing:
            if (manager->IsPlaying()) {
                Steer();
                // A finish takes the balls it counts; what it had to count is the last number seen.
                LevelController* controller = LevelController::Instance();
                if (DrapaBehaviour* d = controller ? controller->CurrentDrapa() : nullptr)
                    if (d->GetBallsCount() > 0) lastBalls_ = d->GetBallsCount();
            }
            if (now - levelStart_ > kHangSeconds) {
                std::printf("bot: error: level %d (%s) still running after %.0f s of game time\n",
                            levelNumber_, levelName_.c_str(), double(kHangSeconds));
                exitStatus_ = 3;
                finished_ = true;
                PrintSummary();
                engine::Application::Quit();
            }
            break;
        case Phase::WaitContinueTap:
            if (played_ >= levels_) {
                finished_ = true;
                PrintSummary();
                engine::Application::Quit();
            } else if (now - phaseSince_ >= kTapDelay) {
                Tap();
                phase_ = Phase::WaitLevel;
            }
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
