// DrapaBehaviour: the formation, movement gating, losing and the ball operations for track objects.
#include "game/player/DrapaBehaviour.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaCameraController.h"
#include "game/player/DrapaController.h"
#include "game/player/DrapaCounterBehaviour.h"
#include "game/player/DrapaForcedFollower.h"
#include "game/player/DrapaPositioner.h"
#include "game/player/DrapaResizer.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/PhysicalBallBehaviour.h"
#include "game/player/PlayerServices.h"

namespace drapa {

namespace {
// Builds the columns through the resizer and positioner, then lets callers grow, throw, hand over
// or remove their balls. Awake makes the newest instance the one Current() returns, and Start
// builds the first formation. The operations share Columns, whose entries can be dead refs, so
// each walk tests the ref before using it. Pauses and delays are kept as absolute engine times
// that CanMove and CanMergeColumns compare with the present. While the level plays, Update checks
// for loss, so code that empties Columns on purpose must clear canLoseWhenBallsEnd first.
engine::Ref<DrapaBehaviour> s_current;
}

void DrapaBehaviour::Reflect(engine::TypeBuilder<DrapaBehaviour>& b) {
    b.Field("StartWidth", &DrapaBehaviour::StartWidth)
        .Field("StartLength", &DrapaBehaviour::StartLength)
        .Field("MaxColumns", &DrapaBehaviour::MaxColumns)
        .Field("MaxLength", &DrapaBehaviour::MaxLength)
        .Field("SnakeRadius", &DrapaBehaviour::SnakeRadius)
        .Field("ColumnTemplate", &DrapaBehaviour::ColumnTemplate)
        .Field("BallTemplate", &DrapaBehaviour::BallTemplate)
        .Field("IsBonusLevel", &DrapaBehaviour::IsBonusLevel);
}

DrapaBehaviour* DrapaBehaviour::Current() {
    return s_current.Get();
}

// The newest drapa to wake takes over s_current. The two pool hooks capture nothing and look up
// Current() when they run, so they stay valid after this object is destroyed and then do nothing
// if no drapa is left.
void DrapaBehaviour::Awake() {
    s_current = this;
    drapaResizer = GetComponent<DrapaResizer>();
    drapaPositioner = GetComponent<DrapaPositioner>();
    drapaController = GetComponent<DrapaController>();
    drapaCounter = gameObject()->GetComponentInChildren<DrapaCounterBehaviour>(true);
    drapaForcedFollower = GetComponent<DrapaForcedFollower>();
    // The pool refresh reaches whichever drapa is current when it runs.
    SimplePoolContainersManager::removeAllBalls = [] {
        if (DrapaBehaviour* d = Current()) d->RemoveAllBalls();
    };
    SimplePoolContainersManager::refreshBalls = [] {
        if (DrapaBehaviour* d = Current()) d->RefreshBalls();
    };
}

void DrapaBehaviour::Start() {
    Initialize();
}

void DrapaBehaviour::OnDestroy() {
    // The next drapa may already have woken and replaced s_current, so only the owner clears it.
    if (s_current.Get() == this) s_current.Reset();
}

engine::GameObject* DrapaBehaviour::GetBallTemplate() const {
    // The selection hook may be unset or may return null; both cases fall back to BallTemplate.
    if (PlayerServices::selectedBallTemplate)
        if (engine::GameObject* t = PlayerServices::selectedBallTemplate()) return t;
    return BallTemplate.Get();
}

// Tops up the ball pool before the resizer asks for columns, then places what was built. Without a
// resizer it ends after the preload. withUpgrade adds the upgrade balls and uses the forced
// repositioning.
void DrapaBehaviour::BuildFormation(bool withUpgrade) {
    engine::GameObject* tmpl = GetBallTemplate();
    if (tmpl) {
        if (auto* pools = engine::FindObjectOfType<SimplePoolContainersManager>()) {
            // Every level builds a new drapa; topping the pool up to the preload count, instead of adding
            // the full count each time, keeps a long session from growing by 500 idle balls a level.
            int idle = 0;
            if (SimplePool::Pool* pool = SimplePool::Init(tmpl, PRELOAD_NUMBER_OF_BALLS))
                for (const auto& ball : pool->_inactive)
                    idle += ball ? 1 : 0;
            // With 480 idle balls only 20 more are preloaded; with 500 or more, none. Dead entries
            // of the pool list were not counted as idle.
            if (idle < PRELOAD_NUMBER_OF_BALLS)
                pools->PreloadWithContainer(tmpl, PRELOAD_NUMBER_OF_BALLS - idle);
        }
    }
    DrapaResizer* resizer = drapaResizer.Get();
    if (!resizer) return;
    resizer->AddColumnsWithLength(StartWidth, StartLength);
    // The first upgrade level stands for the plain formation, so level 1 adds 0 balls and level 4
    // adds 3.
    if (withUpgrade && PlayerServices::ballUpgradeLevel) AddBalls(PlayerServices::ballUpgradeLevel() - 1);
    if (DrapaPositioner* p = drapaPositioner.Get()) {
        if (withUpgrade)
            p->ForceRepositionColumns();
        else
            p->RepositionColumns();
        p->ApplyColumnsTargetLocalPositions();
    }
}

void DrapaBehaviour::Initialize() {
    // While the shop is active no formation is built here; RefreshBalls does not have this check
    // and can build one then.
    if (PlayerServices::shopActivated && PlayerServices::shopActivated()) return;
    engine::Log::Error("Initilaizing balls at " + std::to_string(Columns.size()));
    BuildFormation(false);
}

void DrapaBehaviour::RefreshBalls() {
    BuildFormation(true);
}

// Each pass takes the front entry off the list before touching the column, so the loop ends even
// when entries are dead, and a lookup of that column during its teardown no longer finds it. The
// head has a game object of its own and is destroyed separately.
void DrapaBehaviour::RemoveAllBalls() {
    while (!Columns.empty()) {
        ColumnBehaviour* c = Columns.front().Get();
        Columns.erase(Columns.begin());
        if (!c) continue;
        if (HeadBehaviour* h = c->Head.Get()) engine::Destroy(h->gameObject());
        c->DestroyColumn();
        engine::Destroy(c->gameObject());
    }
}

// Returns a reference to the member list, so a caller must not add or remove columns while walking
// it.
const std::vector<engine::Ref<ColumnBehaviour>>& DrapaBehaviour::LiveColumns() {
    std::erase_if(Columns, [](const engine::Ref<ColumnBehaviour>& c) { return !c; });
    return Columns;
}

ColumnBehaviour* DrapaBehaviour::ColumnAt(size_t i) const {
    return i < Columns.size() ? Columns[i].Get() : nullptr;
}

int DrapaBehaviour::GetBallsCount() const {
    int n = 0;
    for (const auto& c : Columns)
        if (c) n += c->BallCount();
    return n;
}

// The longest column sets the length, and the result is at least 1 even with no columns.
int DrapaBehaviour::GetLength() const {
    int n = 1;
    for (const auto& c : Columns)
        if (c) n = std::max(n, c->BallCount());
    return n;
}

namespace {
// The gate sound; returns the amount to apply (0 while invincible against a negative gate).
int GateSound(int amount) {
    if (amount > 0) {
        PlayerServices::PlaySound("PositiveGate");
        return amount;
    }
    LevelManager* lm = LevelManager::Instance();
    if (lm && lm->Invincible) return 0;
    PlayerServices::PlaySound("NegativeGate", 5.0f);
    return amount;
}
}  // namespace

// An invincible player meeting a gate of -3 gets 0 from GateSound: no sound plays and the resizer
// is asked for a change of 0. Colours are redone afterwards because they run along each column.
void DrapaBehaviour::AddColumns(int amount) {
    amount = GateSound(amount);
    if (DrapaResizer* r = drapaResizer.Get()) r->AddColumns(amount);
    UpdateColors();
}

void DrapaBehaviour::AddLength(int amount) {
    amount = GateSound(amount);
    if (DrapaResizer* r = drapaResizer.Get()) r->AddLength(amount);
    UpdateColors();
}

// Unlike the gate operations this plays no sound and does not refresh the colours, which lets
// BuildFormation use it silently.
void DrapaBehaviour::AddBalls(int amount) {
    if (DrapaResizer* r = drapaResizer.Get()) r->AddBalls(amount);
}

// StartWidth is raised along with the live columns, so a later BuildFormation also starts four
// columns wider.
void DrapaBehaviour::RefreshWithRV() {
    StartWidth += 4;
    if (DrapaResizer* r = drapaResizer.Get()) r->AddColumnsWithLength(4, StartLength);
    if (DrapaPositioner* p = drapaPositioner.Get()) {
        p->RepositionColumns();
        p->ApplyColumnsTargetLocalPositions();
    }
}

void DrapaBehaviour::Boost(float boostLerp) {
    if (DrapaController* c = drapaController.Get()) c->Boost(boostLerp);
}

// True when the level plays, no pause runs and some live column has an unbroken front after the
// short wait has passed. This is not a pure query: it moves that wait forward while every front is
// broken.
bool DrapaBehaviour::CanMove() {
    LevelManager* lm = LevelManager::Instance();
    if (lm && !lm->IsPlaying()) return false;
    const float now = engine::Time::time();
    if (now < timeUntilMovementIsPaused) return false;
    for (const auto& ref : Columns) {
        ColumnBehaviour* c = ref.Get();
        if (!c || c->IsFrontBroken()) continue;
        if (now > timeCanMoveAfterFrontBroken) return true;
    }
    bool allBroken = true;
    for (const auto& ref : Columns)
        if (ColumnBehaviour* c = ref.Get(); c && !c->IsFrontBroken()) allBroken = false;
    // Each call with all fronts broken restarts a wait of 0.1 s. If the last such call was at 5.00
    // and a front is whole again at 5.05, movement stays blocked until the time is past 5.10. An
    // empty column list counts as all broken.
    if (allBroken) timeCanMoveAfterFrontBroken = now + 0.1f;
    return false;
}

void DrapaBehaviour::PauseMovement() {
    // Far enough ahead, about 27 hours, to last until ResumeMovement or another pause overwrites
    // it.
    timeUntilMovementIsPaused = engine::Time::time() + 99999.0f;
}
void DrapaBehaviour::PauseMovement(float seconds) {
    // The newest call wins, even if it is shorter: a pause of 1 s requested during one of 5 s ends
    // after 1 s.
    timeUntilMovementIsPaused = engine::Time::time() + seconds;
}
void DrapaBehaviour::ResumeMovement() {
    timeUntilMovementIsPaused = engine::Time::time() - 1.0f;
}

void DrapaBehaviour::HideCounter() {
    if (DrapaCounterBehaviour* c = drapaCounter.Get()) c->Hide();
}

std::vector<BallList> DrapaBehaviour::OnFinishReachedGetAllBalls() {
    // Must be cleared before the columns are taken, or the next Update in a playing level would
    // find no columns and lose it.
    canLoseWhenBallsEnd = false;
    PauseMovement();
    HideCounter();
    return GetAllBallsAndRemoveFromDrapa();
}

// Gives one list per live column, which may be empty, so list indices can differ from Columns
// indices when dead entries are skipped. The pointers are raw and do not show when a ball is
// destroyed.
std::vector<BallList> DrapaBehaviour::GetAllBallsForMonitoring() const {
    std::vector<BallList> out;
    for (const auto& ref : Columns) {
        ColumnBehaviour* c = ref.Get();
        if (!c) continue;
        BallList list;
        for (const auto& b : c->Balls)
            if (b) list.push_back(b.Get());
        out.push_back(std::move(list));
    }
    return out;
}

std::vector<BallList> DrapaBehaviour::GetAllBallsAndRemoveFromDrapa() {
    std::vector<BallList> out = GetAllBallsForMonitoring();
    // The balls now belong to the caller's lists, so each column forgets them too; otherwise a
    // column that still updates would go on holding them.
    for (const auto& ref : Columns)
        if (ColumnBehaviour* c = ref.Get()) c->Balls.clear();
    Columns.clear();
    return out;
}

// Releases row by row across the columns, front balls first, so the loss is spread over the width.
// It stops once amount is reached or when a row yields no ball. Balls start from their column's
// head, or from the column if it has no head.
BallList DrapaBehaviour::ReleaseBalls(int amount, const glm::vec3& force, bool randomForce,
                                      float forceDispersion) {
    BallList result;
    engine::Random& rnd = engine::Random::Global();
    for (size_t row = 0;; ++row) {
        bool any = false;
        for (const auto& ref : Columns) {
            ColumnBehaviour* c = ref.Get();
            if (!c || c->Balls.size() <= row) continue;
            BallBehaviour* ball = c->BallAt(row);
            if (!ball) continue;
            any = true;
            result.push_back(ball);
            HeadBehaviour* head = c->Head.Get();
            const glm::vec3 at = head ? head->transform()->position() : c->transform()->position();
            if (randomForce) {
                ball->ReleaseAtPositionWithRandomForce(at);
            } else if (forceDispersion > 0.0f) {
                const float scale = rnd.Range(1.0f - forceDispersion, 1.0f + forceDispersion);
                // The dispersion sets both the spread of strength and the turn. At 0.2 the force
                // is scaled by 0.8 to 1.2 and turned a fifth of the way from no rotation to a
                // random one.
                const glm::quat turn =
                    glm::slerp(glm::quat(1, 0, 0, 0), rnd.RotationUniform(), forceDispersion);
                ball->ReleaseAtPosition(at, turn * (force * scale));
            } else {
                ball->ReleaseAtPosition(at, force);
            }
            if (int(result.size()) >= amount) return result;
        }
        if (!any) return result;
    }
}

void DrapaBehaviour::EnablePhysicsCo(const glm::vec3& force, bool enablePhysics) {
    throw_ = StartCoroutine(EnablePhysicsRoutine(force, enablePhysics));
}

// Takes force by value because the routine outlives the call that started it. Each frame it
// releases the front ball of every column that has one, and it ends after a pass that finds none.
engine::Routine DrapaBehaviour::EnablePhysicsRoutine(glm::vec3 force, bool enablePhysics) {
    while (true) {
        bool any = false;
        // Walks a copy, since releasing a ball may change the column list during the loop.
        for (const auto& ref : std::vector<engine::Ref<ColumnBehaviour>>(Columns)) {
            ColumnBehaviour* c = ref.Get();
            if (!c || c->Balls.empty()) continue;
            if (BallBehaviour* front = c->BallAt(0)) {
                any = true;
                front->TemporaryRelease(front->transform()->position(), force, enablePhysics);
            }
        }
        co_await engine::WaitForNextFrame{};
        if (!any) co_return;
    }
}

void DrapaBehaviour::ReAddBalls() {
    // A throw that went on would release each ball taken back again, and neither routine would end.
    if (throw_) StopCoroutine(throw_);
    throw_ = {};
    StartCoroutine(ReAddBallsRoutine());
}

engine::Routine DrapaBehaviour::ReAddBallsRoutine() {
    while (true) {
        bool any = false;
        for (const auto& ref : Columns)
            if (ColumnBehaviour* c = ref.Get(); c && c->TempBallAvailable()) {
                any = true;
                c->ReAddBall();
            }
        co_await engine::WaitForNextFrame{};
        if (!any) co_return;
    }
}

void DrapaBehaviour::PushFinishCameraTarget(engine::Transform* target) {
    PushCameraActivated = true;
    PushBallsToMonitor = GetAllBallsForMonitoring();
    PushCamera = target;
    // A second call replaces the watched set. These refs show which balls are still alive, which
    // the raw pointers in PushBallsToMonitor cannot.
    monitoredRefs_.clear();
    for (const auto& list : PushBallsToMonitor)
        for (BallBehaviour* b : list) {
            b->PushFinishCameraTarget(target);
            monitoredRefs_.emplace_back(b);
        }
}

void DrapaBehaviour::FixedUpdate() {
    if (!PushCameraActivated) return;
    engine::Transform* target = PushCamera.Get();
    if (!target) return;
    // The monitored balls may have gone back to the pool: only live, active ones count.
    bool any = false;
    float maxZ = 0.0f;
    for (const auto& ref : monitoredRefs_) {
        BallBehaviour* b = ref.Get();
        if (!b || !b->gameObject()->activeInHierarchy()) continue;
        const float z = b->transform()->position().z;
        // The first ball sets maxZ whatever its sign: for balls at -5 and -3 the result is -3,
        // where comparing with the initial 0 would leave 0.
        if (!any || z > maxZ) maxZ = z;
        any = true;
    }
    if (!any) return;
    // Only z follows the furthest ball; x and y stay as they were set.
    glm::vec3 p = target->position();
    p.z = maxZ;
    target->SetPosition(p);
}

void DrapaBehaviour::ForceMove(const glm::vec3& position, const glm::quat& rotation) {
    if (!IsControlOveriden) return;
    engine::Transform* self = drapaController ? drapaController->transform() : transform();
    self->SetPositionAndRotation(position, rotation);
    const size_t n = Columns.size();
    for (size_t i = 0; i < n; ++i) {
        ColumnBehaviour* c = Columns[i].Get();
        HeadBehaviour* h = c ? c->Head.Get() : nullptr;
        if (!h) continue;
        // Spreads the heads evenly on a circle of radius 1 around position. With four columns,
        // index 0 aims straight up at (0, 1), index 1 at 90 degrees, (1, 0). Dead entries still
        // take up a place, since n is the list size.
        const float a = glm::radians(360.0f / float(n) * float(i));
        const glm::vec3 goal = position + glm::vec3(std::sin(a), std::cos(a), 0.0f);
        // Each call covers half of the remaining way, so the heads close in on the circle over
        // several calls.
        h->transform()->SetPosition(glm::mix(h->transform()->position(), goal, 0.5f));
    }
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->IsPlaying()) CheckIfLost();
}

// Puts every head right on its column's slot, dropping the distance it still had to chase.
void DrapaBehaviour::RefreshPositions() {
    for (const auto& ref : Columns)
        if (ColumnBehaviour* c = ref.Get())
            if (HeadBehaviour* h = c->Head.Get()) h->transform()->SetPosition(c->transform()->position());
}

void DrapaBehaviour::ForceBallPosUpdate() {
    for (const auto& ref : Columns)
        if (ColumnBehaviour* c = ref.Get()) c->MoveTrail(true);
}

void DrapaBehaviour::PauseControl() {
    if (DrapaController* c = drapaController.Get()) c->PauseControl = true;
    if (DrapaPositioner* p = drapaPositioner.Get()) {
        p->RepositionColumns();
        p->ApplyColumnsTargetLocalPositions();
    }
}

void DrapaBehaviour::SplitControl(int splitPos) {
    SplitPosition = splitPos;
    SplitProgress = 0.25f;
    SplitColums = true;
}

void DrapaBehaviour::ReturnSplit() {
    SplitProgress = 0.5f;
    ReturnFromSplit = true;
    SplitColums = false;
}

// Ends the return begun by ReturnSplit and gives steering back; ReturnSplit itself leaves the
// controller's PauseControl flag as it is.
void DrapaBehaviour::FinishReturnFromSplit() {
    SplitProgress = 0.5f;
    ReturnFromSplit = false;
    if (DrapaController* c = drapaController.Get()) c->PauseControl = false;
    SplitColums = false;
}

// Only takes the column off the list; its object is not destroyed here. Merging is then held off
// for 0.4 s, even if the column was not listed, while the index overload returns early on a bad
// index.
void DrapaBehaviour::RemoveColumnFromDrapa(ColumnBehaviour* column) {
    auto it = std::find_if(Columns.begin(), Columns.end(), [&](const auto& r) { return r.Get() == column; });
    if (it != Columns.end()) Columns.erase(it);
    timeUntilCantMergeColumns = engine::Time::time() + 0.4f;
    UpdateColors();
}

void DrapaBehaviour::RemoveColumnFromDrapa(int index) {
    if (index < 0 || size_t(index) >= Columns.size()) return;
    Columns.erase(Columns.begin() + index);
    timeUntilCantMergeColumns = engine::Time::time() + 0.4f;
    UpdateColors();
}

bool DrapaBehaviour::CanMergeColumns() const {
    return engine::Time::time() > timeUntilCantMergeColumns;
}

void DrapaBehaviour::UpdateColors() {
    for (const auto& ref : Columns)
        if (ColumnBehaviour* c = ref.Get()) c->UpdateColors();
}

// Averages the heads, not the balls. It gives no value when there is no live head, so callers can
// tell that apart from a formation at the origin.
std::optional<glm::vec3> DrapaBehaviour::GetAvaragePosition() const {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (const auto& ref : Columns)
        if (ColumnBehaviour* c = ref.Get())
            if (HeadBehaviour* h = c->Head.Get()) {
                sum += h->transform()->position();
                ++n;
            }
    if (n == 0) return std::nullopt;
    return sum / float(n);
}

float DrapaBehaviour::GetPosOnRoad() const {
    return drapaController ? drapaController->GetPosOnRoad() : 0.0f;
}
void DrapaBehaviour::SetRoadWidth(float w) {
    if (DrapaController* c = drapaController.Get()) c->RoadWidth = w;
}
float DrapaBehaviour::RoadWidth() const {
    return drapaController ? drapaController->RoadWidth : 0.0f;
}
int DrapaBehaviour::WidthChangeFor(int amount) const {
    if (amount <= 0) return amount;
    // With MaxColumns 30 and 28 columns, a gain of 5 becomes 2. The inner max gives 0 if the count
    // is already above the limit.
    return std::min(amount, std::max(0, MaxColumns - ColumnCount()));
}

float DrapaBehaviour::Speed() const {
    return drapaController ? drapaController->Speed : 0.0f;
}
float DrapaBehaviour::SpeedClamp() const {
    return drapaController ? drapaController->SpeedClamp : 0.5f;
}

// Does not test whether the level is playing; Update and ForceMove do that before calling.
void DrapaBehaviour::CheckIfLost() {
    if (!canLoseWhenBallsEnd) return;
    if (!LiveColumns().empty()) return;
    if (LevelManager* lm = LevelManager::Instance()) lm->LoseLevel();
}

void DrapaBehaviour::Update() {
    if (LevelManager* lm = LevelManager::Instance(); lm && lm->IsPlaying()) CheckIfLost();
}

void DrapaBehaviour::LateUpdate() {
    // Every column has placed its balls for this frame: the exact-placement request is served.
    ForceAccuracy = false;
}

}  // namespace drapa
