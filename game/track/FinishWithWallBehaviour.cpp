// FinishWithWallBehaviour: the wall finish.
#include "game/track/FinishWithWallBehaviour.h"

#include <algorithm>
#include <cmath>

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/InputManager.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Arranges the drapa's balls in a grid, sinks it while the finger steers it sideways, and shoots
// each ball down as it passes below the release height. StartFinish takes the balls and starts
// FinishLevelInSomeTime, which first awaits MoveBallsOnFinish; that sets canBallsMove, and from
// then on Update and OnInputMove drive the grid. The coroutine wins the level when TimeToWait is
// over or no ball is left. refs_, balls and isBallsShooted share the indices [i][j], so they have
// to shrink together.
void FinishWithWallBehaviour::Reflect(engine::TypeBuilder<FinishWithWallBehaviour>& b) {
    b.Field("FinishCamera", &FinishWithWallBehaviour::FinishCamera)
        .Field("DrapaCenterMask", &FinishWithWallBehaviour::DrapaCenterMask)
        .Field("TimeToWait", &FinishWithWallBehaviour::TimeToWait)
        .Field("Arrow", &FinishWithWallBehaviour::Arrow)
        .Field("MaxInputDelta", &FinishWithWallBehaviour::MaxInputDelta)
        .Field("InputDeltaScaler", &FinishWithWallBehaviour::InputDeltaScaler)
        .Field("BallsDownSpeed", &FinishWithWallBehaviour::BallsDownSpeed)
        .Field("BallsShootForce", &FinishWithWallBehaviour::BallsShootForce)
        .Field("ReleasePoint", &FinishWithWallBehaviour::ReleasePoint);
}

void FinishWithWallBehaviour::Awake() {
    // This may find no drapa yet; StartFinish looks again.
    drapa = TrackContext::CurrentDrapa();
    if (InputManager* im = engine::FindObjectOfType<InputManager>()) {
        inputManager_ = im;
        inputId_ = im->AddOnInputMove([this](glm::vec2 d) { OnInputMove(d); });
    }
}

void FinishWithWallBehaviour::OnDestroy() {
    // If the input manager was destroyed first, its handle reads empty, the cast gives null and
    // there is no listener to remove.
    if (auto* im = dynamic_cast<InputManager*>(inputManager_.Get())) im->RemoveOnInputMove(inputId_);
    inputManager_.Reset();
}

// The grid uses this value as the whole distance between the centres of neighbouring balls, both
// across and up.
float FinishWithWallBehaviour::Radius() const {
    return drapa ? drapa->SnakeRadius : 1.0f;
}

float FinishWithWallBehaviour::RoadWidth() const {
    return drapa ? drapa->RoadWidth() : 0.0f;
}

void FinishWithWallBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void FinishWithWallBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (IsUsed || !other || !DrapaCenterMask.Contains(other->layer())) return;
    StartFinish();
}

void FinishWithWallBehaviour::StartFinish() {
    if (IsUsed) return;
    if (!drapa) drapa = TrackContext::CurrentDrapa();
    DrapaBehaviour* d = drapa.Get();
    if (!d) return;
    // Set only once a drapa is found, so a start that failed can be repeated by a later contact.
    IsUsed = true;
    // Called before the balls are taken, because the emptied drapa would otherwise count as a
    // loss.
    d->DontLoseWhenBallsEnd();
    d->HideCounter();
    balls = d->GetAllBallsAndRemoveFromDrapa();
    refs_.clear();
    for (BallList& list : balls) {
        // Nulls go before the handles are copied, so a ball has the same j in balls and in refs_.
        std::erase(list, nullptr);
        refs_.emplace_back(list.begin(), list.end());
    }
    // Both lists drop their empty columns by the same test, which keeps i matched as well. The
    // column count below then covers only columns that hold balls.
    std::erase_if(balls, [](const BallList& l) { return l.empty(); });
    std::erase_if(refs_, [](const auto& l) { return l.empty(); });
    FillIsBallShootedList();
    const float k = float(refs_.size());
    const float r = Radius();
    // The limit keeps the outermost centre one Radius inside the road's edge. With a road 8 wide,
    // r = 1 and 3 columns it is 4 - 2 = 2, and DrapaHalfWidth is 1.5 - 0.5 = 1, so at full steer
    // the last column stands at x = 3.
    XPositionLimits = RoadWidth() * 0.5f - r * (k + 1.0f) * 0.5f;
    DrapaHalfWidth = r * k * 0.5f - r * 0.5f;
    if (engine::GameObject* cam = FinishCamera.Get()) cam->SetActive(true);
    if (engine::Transform* a = Arrow.Get()) a->gameObject()->SetActive(true);
    StartCoroutine(FinishLevelInSomeTime());
}

// Has to run after the empty columns are gone, since it copies the shape of refs_ with every ball
// marked as not yet shot.
void FinishWithWallBehaviour::FillIsBallShootedList() {
    isBallsShooted.clear();
    for (const auto& list : refs_)
        isBallsShooted.emplace_back(list.size(), false);
}

// Columns are centred on the release point and rows rise from it: with r = 1 and k = 3 the x
// offsets are -1, 0 and 1, and row j = 2 stands 2 units up.
glm::vec3 FinishWithWallBehaviour::GridPosition(const glm::vec3& releasePoint, float r, int k, int i, int j) {
    return releasePoint + glm::vec3(r * float(i) - r * 0.5f * float(k - 1), r * float(j), 0.0f);
}

// These are world positions, as are the targets. A dead handle gets a zero entry so that the balls
// after it keep their j.
std::vector<std::vector<glm::vec3>> FinishWithWallBehaviour::GetBallsStartLocalPositions() const {
    std::vector<std::vector<glm::vec3>> out;
    for (const auto& list : refs_) {
        std::vector<glm::vec3> column;
        for (const auto& ref : list)
            column.push_back(ref ? ref->transform()->position() : glm::vec3(0.0f));
        out.push_back(std::move(column));
    }
    return out;
}

std::vector<std::vector<glm::vec3>> FinishWithWallBehaviour::GetBallsTargetLocalPositions() const {
    const glm::vec3 release = ReleasePoint ? ReleasePoint->position() : transform()->position();
    const int k = int(refs_.size());
    std::vector<std::vector<glm::vec3>> out;
    for (int i = 0; i < k; ++i) {
        std::vector<glm::vec3> column;
        for (int j = 0; j < int(refs_[size_t(i)].size()); ++j)
            column.push_back(GridPosition(release, Radius(), k, i, j));
        out.push_back(std::move(column));
    }
    return out;
}

// Blends from the recorded starts, not from the current positions, so the motion is linear in
// time. The shapes of starts, targets and refs_ stay equal meanwhile, because balls are removed
// only after canBallsMove is set.
engine::Routine FinishWithWallBehaviour::MoveBallsOnFinish() {
    const auto starts = GetBallsStartLocalPositions();
    const auto targets = GetBallsTargetLocalPositions();
    const float start = engine::Time::time();
    while (true) {
        // Capped at 1 so a long frame cannot carry balls past their targets. The exit test comes
        // after the positions are written, so the last pass puts each live ball exactly in place.
        const float t = std::min((engine::Time::time() - start) / kArrangeSeconds, 1.0f);
        for (size_t i = 0; i < refs_.size() && i < starts.size(); ++i)
            for (size_t j = 0; j < refs_[i].size() && j < starts[i].size(); ++j)
                if (BallBehaviour* b = refs_[i][j].Get())
                    b->transform()->SetPosition(glm::mix(starts[i][j], targets[i][j], t));
        if (t >= 1.0f) break;
        co_await engine::WaitForNextFrame{};
    }
    canBallsMove = true;
}

engine::Routine FinishWithWallBehaviour::FinishLevelInSomeTime() {
    // Gravity is shared by the whole physics world, so it is put back before the win is reported.
    engine::Physics::SetGravity({0.0f, kFinishGravityY, 0.0f});
    co_await MoveBallsOnFinish();
    // The wait is measured from the moment the grid is in place, so arranging takes nothing from
    // the player's time.
    const float start = engine::Time::time();
    while (engine::Time::time() - start < TimeToWait && !refs_.empty())
        co_await engine::WaitForNextFrame{};
    // Has to come before the lists are cleared, because the balls are reached through refs_.
    DespawnActiveBalls();
    refs_.clear();
    balls.clear();
    isBallsShooted.clear();
    canBallsMove = false;
    engine::Physics::SetGravity({0.0f, kLevelGravityY, 0.0f});
    won_ = true;
    if (LevelManager* lm = LevelManager::Instance()) lm->WinLevel();
}

void FinishWithWallBehaviour::Update() {
    if (canBallsMove) UpdateBallsState();
}

// The x is set afresh from XPosition, so the columns move sideways together. BallsDownSpeed is a
// distance per call, thus per frame, and not a speed per second.
void FinishWithWallBehaviour::MoveBall(size_t i, size_t j) {
    BallBehaviour* b = refs_[i][j].Get();
    if (!b) return;
    const glm::vec3 p = b->transform()->position();
    b->transform()->SetPosition(
        {XPosition + Radius() * float(i) - DrapaHalfWidth, p.y - BallsDownSpeed, p.z});
}

// Returns true when the ball is let go; the caller then marks it and stops moving it. Row 0 is
// arranged exactly at the release height and the test is strict, so it needs one downward step
// first.
bool FinishWithWallBehaviour::ShootBall(size_t i, size_t j) {
    BallBehaviour* b = refs_[i][j].Get();
    if (!b) return false;
    const float releaseY = ReleasePoint ? ReleasePoint->position().y : transform()->position().y;
    if (b->transform()->position().y >= releaseY) return false;
    b->ScaleCollider(kDroppedColliderRadius);
    b->ShootBall({0.0f, -BallsShootForce, 0.0f}, true);
    return true;
}

// The road is taken to be centred on x = 0, with half its width on each side.
bool FinishWithWallBehaviour::IsBallOutsideOfWall(size_t i, size_t j) const {
    const BallBehaviour* b = refs_[i][j].Get();
    return b && std::abs(b->transform()->position().x) > RoadWidth() * 0.5f;
}

// A destroyed ball and one that is merely inactive are treated alike.
bool FinishWithWallBehaviour::IsBallInactive(size_t i, size_t j) const {
    const BallBehaviour* b = refs_[i][j].Get();
    return !b || !b->gameObject()->activeInHierarchy();
}

// The balls behind j move down one place, so the caller must look at j again instead of advancing.
void FinishWithWallBehaviour::RemoveBall(size_t i, size_t j) {
    refs_[i].erase(refs_[i].begin() + long(j));
    isBallsShooted[i].erase(isBallsShooted[i].begin() + long(j));
    balls[i].erase(balls[i].begin() + long(j));
}

// Handles a ball in two stages: before its shot it is moved and tested for release, afterwards it
// is only watched for despawning or leaving the road. A ball shot in this pass is first watched in
// the next one. After a removal neither index advances, or the ball or column that moved into the
// gap would be skipped for a frame.
void FinishWithWallBehaviour::UpdateBallsState() {
    for (size_t i = 0; i < refs_.size();) {
        for (size_t j = 0; j < refs_[i].size();) {
            if (!isBallsShooted[i][j]) {
                // A ball despawned while it waited in the grid leaves it too.
                if (IsBallInactive(i, j)) {
                    RemoveBall(i, j);
                    continue;
                }
                MoveBall(i, j);
                if (ShootBall(i, j)) isBallsShooted[i][j] = true;
            } else if (IsBallInactive(i, j)) {
                RemoveBall(i, j);
                continue;
            } else if (IsBallOutsideOfWall(i, j)) {
                // Fetched before RemoveBall, because afterwards [i][j] names the next ball or
                // nothing.
                BallBehaviour* b = refs_[i][j].Get();
                RemoveBall(i, j);
                b->DestroyBall(false);
                continue;
            }
            ++j;
        }
        if (refs_[i].empty()) {
            refs_.erase(refs_.begin() + long(i));
            isBallsShooted.erase(isBallsShooted.begin() + long(i));
            balls.erase(balls.begin() + long(i));
            continue;
        }
        ++i;
    }
}

// Shot balls stay in refs_ while active, so those in flight are taken along with those still in
// the grid.
void FinishWithWallBehaviour::DespawnActiveBalls() {
    for (const auto& list : refs_)
        for (const auto& ref : list)
            if (BallBehaviour* b = ref.Get(); b && b->gameObject()->activeInHierarchy())
                SimplePool::Despawn(b->gameObject());
}

void FinishWithWallBehaviour::OnInputMove(glm::vec2 delta) {
    // Drags made before the grid is in place are dropped; otherwise they would build up in
    // XPosition and the columns would jump on their first move.
    if (!canBallsMove) return;
    // The absolute value keeps the clamp's bounds in order for a negative setting. With a maximum
    // of 1 and a scaler of 10, a delta of 0.05 moves the grid 0.5, while 0.3 is cut from 3 to 1.
    const float step = std::abs(MaxInputDelta);
    const float dx = std::clamp(delta.x * InputDeltaScaler, -step, step);
    // A grid wider than the road has no room to move (and a reversed clamp is undefined).
    const float limit = std::max(XPositionLimits, 0.0f);
    XPosition = std::clamp(XPosition + dx, -limit, limit);
    if (engine::Transform* a = Arrow.Get()) {
        glm::vec3 local = a->localPosition();
        local.x = XPosition;
        a->SetLocalPosition(local);
    }
}

}  // namespace drapa
