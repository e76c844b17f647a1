// Bot: a finger that plays levels and reports them.
#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "app/BotScreen.h"
#include "app/ExitStatus.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelBehaviour.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/CoinsPanel.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/UpgradeObj.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/ObstacleHits.h"
#include "game/player/PickupBallBehaviour.h"
#include "game/track/PitStopStart.h"
#include "game/track/MultiplierBehaviour.h"
#include "platform/OrboManager.h"
#include "game/track/SplitMultiplierBehaviour.h"
#include "platform/FlightModeController.h"

namespace drapa::app {

namespace {
bool OfflineGuardHolds() {
    auto* guard = Kelbo::PlaneModeFighter::FlightModeController::Instance();
    return guard && guard->popupShown();
}

constexpr float kTapDelay = 0.4f;         // a player's pause before touching a ready screen (real time)
constexpr float kLookAhead = 30.0f;       // metres of road the bot reads
constexpr float kPixelsPerMetre = 10.0f;  // finger travel per metre of sideways error
constexpr float kMaxFingerStep = 14.0f;   // pixels per frame: a brisk, human swipe
constexpr int kLanes = 9;
constexpr float kSplitLookAhead = 45.0f;  // a split lane's sides are read from this far
constexpr float kMysteryGuess = 10.0f;    // a hidden side: usually a reward, never known
constexpr float kMaxPlannedRoadWidth = 12.0f;  // the widest road the pieces lay
// A swipe keeps the drapa drifting for a while after the finger stops (the steering eases its input
// out); a player leads the target by that drift, or the drapa overshoots and swings across walls.
constexpr float kDriftFrames = 8.0f;

glm::vec2 ScreenCentre() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f};
}

WalletWorth ReadWallet() {
    WalletWorth w;
    CoinsManager* wallet = CoinsManager::Instance();
    if (!wallet) return w;
    w.diamonds = static_cast<long long>(wallet->Diamonds()) + wallet->curLvDiamonds();
    w.coins = wallet->Coins();
    if (CoinsPanel* panel = wallet->Panel()) {
        w.diamonds += panel->DiamondsInFlight();
        w.coins += panel->CoinsInFlight();
    }
    return w;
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

Bot::Bot(engine::ScriptedInputSource& finger, int levels, BotVideos videos, uint32_t seed, bool worst)
    : finger_(finger),
      levels_(levels),
      runWallStart_(std::chrono::steady_clock::now()),
      videoPolicy_(videos),
      coin_(seed) {
    worst_ = worst;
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
    generated_ = manager.IsLevelGenerated();
    engine::Ref<LevelManager> alive = &manager;
    auto isAlive = [alive] { return bool(alive); };
    manager.OnLevelInit.Add(
        [this] {
            generated_ = false;
            phase_ = Phase::WaitLevel;
            decided_.clear();
            videosTaken_ = videosGranted_ = 0;
            phaseSince_ = engine::Time::time();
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

bool Bot::TapShown(engine::GameObject* object) {
    // Shown and not under a popup or another screen: where a finger would reach it.
    if (!IsPressable(object)) return false;
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    TapAt(rect->GetScreenRect().center());
    return true;
}

bool Bot::HandleStartScreen() {
    // The offline gift's popup covers the screen: collect it as shown (the plain button).
    for (OfflinePanel* gift : engine::World::Current().FindObjectsOfType<OfflinePanel>()) {
        if (!gift->gameObject()->activeInHierarchy()) continue;
        const int amount = gift->giftCount;
        if (TapShown(gift->norBtn.Get())) {
            std::printf("bot: collected an offline gift of %d diamonds\n", amount);
            std::fflush(stdout);
        }
        return true;  // until it closes, nothing else can be touched
    }
    if (!buyUpgrades_ || buysThisVisit_ >= kMaxBuysPerVisit) return false;
    for (UpgradeObj* button : engine::World::Current().FindObjectsOfType<UpgradeObj>()) {
        if (button->_Type != UpgradeType::ball || button->curState != UpgradeObj::upgradeState::canBuy)
            continue;
        if (!TapShown(button->gameObject())) continue;
        ++buysThisVisit_;
        const UpgradeManager* upgrades = UpgradeManager::Instance();
        std::printf("bot: bought ball upgrade level %d for %d diamonds\n",
                    upgrades ? upgrades->ballLv() + 1 : 0, button->curCost);
        std::fflush(stdout);
        ++upgradesBought_;
        diamondsSpent_ += button->curCost;
        return true;
    }
    return false;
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
    lastX_ = std::numeric_limits<float>::quiet_NaN();
    levelWorth_ = ReadWallet();
    buysThisVisit_ = 0;
    ObstacleHits::Reset();
    sweeps_.clear();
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
    lostToObstacles_ = ObstacleHits::total;
    if (fingerDown_) {
        finger_.Release({fingerX_, ScreenCentre().y});
        fingerDown_ = false;
    }
    phase_ = Phase::Result;
    phaseSince_ = engine::Time::unscaledTime();
    lastAction_ = phaseSince_;
}

void Bot::OnLevelEnded(bool won) {
    // What the level paid into the wallet, its result screen included (a tripled reward counts; a
    // lost level's diamonds are forfeit): read as the level completes.
    const WalletWorth after = ReadWallet();
    const CoinsManager* wallet = CoinsManager::Instance();
    const long long forfeit = wallet ? wallet->curLvDiamonds() : 0;
    levelPaid_ = {after.diamonds - forfeit - levelWorth_.diamonds, after.coins - levelWorth_.coins};
    const float seconds = levelEnd_ - levelStart_;
    const auto wall = std::chrono::duration<double, std::milli>(levelWallEnd_ - levelWallStart_);
    ++played_;
    won ? ++won_ : ++lost_;
    gameSeconds_ += seconds;
    // balls: what the drapa holds as the level ends (a finish has taken them all); finish_balls: what
    // reached the finish; lost_to_obstacles: balls cut by obstacles and pits; videos: offers taken /
    // rewards granted, the result screen's included.
    std::printf(
        "level %d template=\"%s\" result=%s balls=%d finish_balls=%d lost_to_obstacles=%lld diamonds=%lld "
        "coins=%lld game_s=%.2f frames=%lld wall_ms=%.0f videos=%d/%d\n",
        levelNumber_, levelName_.c_str(), won ? "won" : "lost", ballsLeft_, won ? lastBalls_ : 0,
        static_cast<long long>(lostToObstacles_), levelPaid_.diamonds, levelPaid_.coins, seconds,
        static_cast<long long>(levelEndFrame_ - levelStartFrame_), wall.count(), videosTaken_, videosGranted_);
    std::fflush(stdout);
    phase_ = Phase::WaitLevel;
    if (played_ >= levels_) {
        finished_ = true;
        PrintSummary();
        engine::Application::Quit();
    }
}

std::optional<float> Bot::PlanSplitSide(const glm::vec3& pos, float roadWidth,
                                       const std::vector<SplitMultiplierBehaviour*>& splits) const {
    // A split lane sends the columns left of its divider one way and the rest the other: to keep the
    // whole drapa, stand at the edge of the side that reads better.
    struct Side {
        float x, value;
    };
    std::vector<Side> sides;
    for (SplitMultiplierBehaviour* s : splits) {
        if (s->isUsed) continue;
        const glm::vec3 sp = s->transform()->position();
        if (sp.z <= pos.z || sp.z > pos.z + kSplitLookAhead) continue;
        const engine::TextLabel* label = s->_rewardText.Get();
        const bool shown = label && label->gameObject()->activeInHierarchy();
        if (shown && label->text.empty()) return std::nullopt;  // numbers not up yet: keep the middle
        sides.push_back({sp.x, shown ? float(std::atoi(label->text.c_str())) : kMysteryGuess});
    }
    if (sides.size() < 2) return std::nullopt;
    // The worst line takes the worse side.
    auto byValue = [](const Side& a, const Side& b) { return a.value < b.value; };
    const auto best = worst_ ? std::min_element(sides.begin(), sides.end(), byValue)
                             : std::max_element(sides.begin(), sides.end(), byValue);
    return best->x < pos.x ? -roadWidth : roadWidth;
}

float Bot::PlanLane(const glm::vec3& pos, float roadWidth, float halfWidth) {
    // Everything the plan reads from the world, in one walk of it.
    const auto [splits, loose, multipliers, pitStops, boxes] =
        engine::World::Current()
            .FindObjectsOfTypes<SplitMultiplierBehaviour, PickupBallBehaviour, MultiplierBehaviour, PitStopStart,
                                engine::BoxCollider>();
    if (auto side = PlanSplitSide(pos, roadWidth, splits)) return *side;
    static const engine::LayerMask solid = engine::LayerMask::GetMask({"Obstacle", "DestructibleObstacle"});
    static const engine::LayerMask moving = engine::LayerMask::GetMask({"Moving Obstacle"});
    // Loose balls ahead are worth a detour; what is behind is gone.
    std::vector<glm::vec3> pickups;
    for (PickupBallBehaviour* p : loose) {
        const glm::vec3 pp = p->transform()->position();
        if (pp.z > pos.z + 1.0f && pp.z < pos.z + kLookAhead) pickups.push_back(pp);
    }
    // Gates show what they will do to the drapa ("+24", "-17"); a player reads the nearest pair. A
    // pit-stop pad offers its lane like a good gate.
    struct Gate {
        float x, z, value;
    };
    std::vector<Gate> gates;
    float nearestGateZ = 1e9f;
    for (MultiplierBehaviour* g : multipliers) {
        if (g->isUsed || !g->AmountText) continue;
        const glm::vec3 gp = g->transform()->position();
        if (gp.z <= pos.z || gp.z > pos.z + kLookAhead) continue;
        const std::string& text = g->AmountText->text;
        const float value = text.empty() ? 0.0f : float(std::atoi(text.c_str()));
        gates.push_back({gp.x, gp.z, value});
        nearestGateZ = std::min(nearestGateZ, gp.z);
    }
    for (PitStopStart* stop : pitStops) {
        const glm::vec3 sp = stop->transform()->position();
        if (stop->isUsed || sp.z <= pos.z || sp.z > pos.z + kLookAhead) continue;
        gates.push_back({sp.x, sp.z, 40.0f});
        nearestGateZ = std::min(nearestGateZ, sp.z);
    }
    // Moving bars: a player who watches one sweep knows the band of road it covers. Each bar ahead widens
    // the band it has been seen in; a lane that crosses a band is blocked from the band's near edge.
    for (engine::BoxCollider* box : boxes) {
        if (!moving.Contains(box->gameObject()->layer()) || !box->enabled()) continue;
        const engine::Transform* t = box->transform();
        const glm::vec3 centre = t->position();
        if (centre.z < pos.z - 8.0f || centre.z > pos.z + kLookAhead + 8.0f) continue;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner = box->center() + 0.5f * box->size() *
                                                         glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const glm::vec3 w = t->TransformPoint(corner);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        if (lo.y > pos.y + 1.5f) continue;  // swung up over the road just now; its band stays known
        auto it = std::find_if(sweeps_.begin(), sweeps_.end(),
                               [&](const Sweep& w) { return w.id == box->gameObject()->GetInstanceID(); });
        if (it == sweeps_.end()) {
            sweeps_.push_back({box->gameObject()->GetInstanceID(), lo.x, hi.x, lo.z, hi.z});
        } else {
            it->minX = std::min(it->minX, lo.x), it->maxX = std::max(it->maxX, hi.x);
            it->minZ = std::min(it->minZ, lo.z), it->maxZ = std::max(it->maxZ, hi.z);
        }
    }
    sweeps_.erase(std::remove_if(sweeps_.begin(), sweeps_.end(), [&](const Sweep& w) { return w.maxZ < pos.z - 2.0f; }),
                  sweeps_.end());
    const float half = std::max(0.0f, roadWidth * 0.5f - halfWidth);
    const int rays = std::max(1, int(std::ceil(2.0f * halfWidth / 1.2f)) + 1);
    // Cast from the formation's tail, at the balls' height: a wall beside the head still cuts the
    // balls trailing towards it, and on a climb or a jump the drapa's root is not where its balls ride.
    float tail = 0.0f, ground = pos.y;
    if (LevelController* lc = LevelController::Instance())
        if (DrapaBehaviour* d = lc->CurrentDrapa())
            for (const auto& ref : d->LiveColumns()) {
                const ColumnBehaviour* column = ref.Get();
                if (!column || column->BallCount() == 0) continue;
                if (const BallBehaviour* last = column->BallAt(size_t(column->BallCount() - 1)))
                    tail = std::max(tail, pos.z - last->transform()->position().z);
                if (const BallBehaviour* first = column->BallAt(0)) ground = first->transform()->position().y - 0.5f;
            }
    tail = std::clamp(tail, 0.0f, 60.0f);
    // How far a sphere at x gets before it meets something solid: every lane's spheres are cast
    // together, in the order they are read below.
    auto laneX = [&](int i) { return -half + 2.0f * half * float(i) / float(kLanes - 1); };
    auto rayX = [&](float x, int r) { return x - halfWidth + 2.0f * halfWidth * float(r) / float(rays - 1); };
    std::vector<engine::SphereCastFrom> casts;
    auto castFrom = [&](float rx, float radius) {
        casts.push_back({glm::vec3(rx, ground + 0.6f, pos.z + 0.5f - tail), radius});
    };
    for (int i = 0; i < kLanes; ++i) {
        castFrom(laneX(i), worst_ ? 0.2f : 0.6f);
        for (int r = 0; r < rays && rays > 1; ++r)
            castFrom(rayX(laneX(i), r), 0.6f);
    }
    const std::vector<std::optional<engine::RaycastHit>> hits = engine::Physics::SphereCasts(
        casts, {0, 0, 1}, kLookAhead + tail, solid, engine::QueryTriggerInteraction::Collide);
    std::size_t nextHit = 0;
    auto clearAhead = [&] {
        const std::optional<engine::RaycastHit>& hit = hits[nextHit++];
        return hit ? std::max(0.0f, hit->distance - tail) : kLookAhead;
    };
    float bestX = pos.x, bestScore = -1e9f;
    for (int i = 0; i < kLanes; ++i) {
        const float x = laneX(i);
        // How far the middle of the formation gets (the careless line runs its middle into a wall, not
        // past its corner), and how far all of it does.
        const float core = clearAhead();
        float clear = core;
        for (int r = 0; r < rays && rays > 1; ++r)
            clear = std::min(clear, clearAhead());
        // Overlap with a band costs the overlapped share of the drapa, not a whole lane's worth.
        for (const Sweep& w : sweeps_) {
            const float overlap = std::min(x + halfWidth, w.maxX + 0.5f) - std::max(x - halfWidth, w.minX - 0.5f);
            if (overlap <= 0.0f || w.maxZ < pos.z - 1.0f) continue;
            const float share = std::min(1.0f, overlap / (2.0f * halfWidth));
            clear = std::min(clear, std::max(0.0f, w.minZ - pos.z) + (1.0f - share) * 0.5f * kLookAhead);
        }
        int balls = 0;
        for (const glm::vec3& pp : pickups)
            balls += std::abs(pp.x - x) < halfWidth + 0.6f ? 1 : 0;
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
        // A wall in the lane costs the balls that hit it: no gate behind it is worth that. A wide
        // formation may have to give up its edge columns; never its middle.
        const float lane = clear + (core < kLookAhead ? -60.0f : 0.0f) + (clear < kLookAhead ? -20.0f : 0.0f) +
                           gateScore + 2.0f * float(balls);
        // The worst line is a careless player: the worst gate, no loose balls, into the walls.
        const float score = (worst_ ? -lane : lane) - 0.15f * std::abs(x - pos.x);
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
    // A finish may free the steering far past the road's rails (the wheel's throw); a player still
    // aims at the road.
    roadWidth = std::min(roadWidth, kMaxPlannedRoadWidth);
    // Reading the road is the costly part: a fresh plan a tenth of a second, steering every frame.
    if (planFrames_-- <= 0) {
        planFrames_ = 6;
        // How far the formation reaches to each side of its centre.
        float halfWidth = 0.6f;
        for (const auto& ref : drapa->LiveColumns())
            if (ColumnBehaviour* c = ref.Get())
                halfWidth = std::max(halfWidth, std::abs(c->transform()->position().x - pos.x) + 0.6f);
        targetX_ = PlanLane(pos, roadWidth, halfWidth);
    }
    const float bestX = targetX_;
    const glm::vec2 c = ScreenCentre();
    const float drift = std::isfinite(lastX_) ? (pos.x - lastX_) * kDriftFrames : 0.0f;
    lastX_ = pos.x;
    const float step = std::clamp((bestX - pos.x - drift) * kPixelsPerMetre, -kMaxFingerStep, kMaxFingerStep);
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
    exitStatus_ = kExitBotScreenStuck;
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
            exitStatus_ = kExitBotNoLevel;
            finished_ = true;
            engine::Application::Quit();
        }
        return;
    }
    const float real = engine::Time::unscaledTime();
    const bool rested = real - lastAction_ >= kTapDelay;
    switch (phase_) {
        case Phase::WaitLevel:
            if (!generated_ && engine::Time::time() - phaseSince_ > kHangSeconds) {
                std::printf("bot: error: level %d never became ready to play in %.0f s of game time\n",
                            manager->Level(), double(kHangSeconds));
                exitStatus_ = kExitBotLevelHung;
                finished_ = true;
                PrintSummary();
                engine::Application::Quit();
                break;
            }
            if (generated_ && manager->IsNotPlaying() && OfflineGuardHolds()) {
                // A player without a connection can only wait for it; headless it never comes back.
                std::printf("bot: error: level %d held by the offline guard (no connection)\n", manager->Level());
                exitStatus_ = kExitBotLevelHung;
                finished_ = true;
                PrintSummary();
                engine::Application::Quit();
                break;
            }
            // The start screen: an offline gift and the ball upgrade, its offers, then a touch on the
            // road once the level is built.
            if (rested && generated_ && manager->IsNotPlaying() && HandleStartScreen()) break;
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
                // A finish takes the balls it counts; what it had to count is the last number seen
                // before it began (the bonus pool takes them one by one, a breakable wall throws them).
                LevelController* controller = LevelController::Instance();
                if (DrapaBehaviour* d = controller ? controller->CurrentDrapa() : nullptr)
                    if (d->GetBallsCount() > 0 && d->canLoseWhenBallsEnd) lastBalls_ = d->GetBallsCount();
            }
            if (engine::Time::time() - levelStart_ > kHangSeconds) {
                std::printf("bot: error: level %d (%s) still running after %.0f s of game time\n",
                            levelNumber_, levelName_.c_str(), double(kHangSeconds));
                exitStatus_ = kExitBotLevelHung;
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
    const WalletWorth wallet = ReadWallet();
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    std::printf(
        "bot: levels=%d won=%d lost=%d win_rate=%.2f diamonds=%lld coins=%lld ball_level=%d upgrades=%d "
        "spent=%lld game_s=%.1f wall_ms=%.0f speed=%.0fx\n",
        played_, won_, lost_, played_ ? double(won_) / played_ : 0.0, wallet.diamonds, wallet.coins,
        upgrades ? upgrades->ballLv() : 1, upgradesBought_, diamondsSpent_, gameSeconds_, wallMs, speed);
    std::fflush(stdout);
}

}  // namespace drapa::app
