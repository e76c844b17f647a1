// BallBehaviour: trail-side state, colours, destruction, release and contacts of a ball.
#include "game/player/BallBehaviour.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <functional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaCounterBehaviour.h"
#include "game/player/ObstacleHits.h"
#include "game/player/PhysicalBallBehaviour.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Runs the life of one pooled ball, from OnSpawn, which clears what the last life left, to
// OnDespawn, which drops its references. While the ball is in a column, ProcessUpdate slides
// CurrentOffset towards TargetOffset and the column turns that offset into a position.
// DestroyAtPosition and ReleaseAtPosition only note a point; ProcessOnPositionAction acts once the
// ball's z comes up to it. Contacts enter through OnTriggerEnter, which may end this ball at once
// and mark those behind it through the column's CutAtBall.
void BallBehaviour::Reflect(engine::TypeBuilder<BallBehaviour>& b) {
    b.Field("ShouldOrientToSnake", &BallBehaviour::ShouldOrientToSnake)
        .Field("Radius", &BallBehaviour::Radius)
        .Field("EntryForBonusLevel", &BallBehaviour::EntryForBonusLevel)
        .Field("MeshRenderer", &BallBehaviour::MeshRenderer);
}

// Folds in the bits of the four floats one after another, so the same numbers in other channels
// hash differently. The copy reads exactly 16 bytes, so ColorKey must stay four plain floats.
size_t BallBehaviour::ColorKeyHash::operator()(const ColorKey& k) const noexcept {
    uint32_t w[4];
    std::memcpy(w, &k, sizeof w);
    size_t h = 1469598103934665603ull;
    for (uint32_t v : w)
        h = (h ^ v) * 1099511628211ull;
    return h;
}

std::unordered_map<BallBehaviour::ColorKey, std::shared_ptr<engine::Material>, BallBehaviour::ColorKeyHash>&
BallBehaviour::materialsCache() {
    // Built on the first call and kept until the program ends; its shared pointers keep the
    // materials alive even when no ball wears them.
    static std::unordered_map<ColorKey, std::shared_ptr<engine::Material>, ColorKeyHash> cache;
    return cache;
}

namespace {
// With no LevelManager the ball counts as vulnerable.
bool IsInvincible() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->Invincible;
}
}  // namespace

void BallBehaviour::Start() {
    // Shadows cost too much on phones for a thousand balls.
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            r->castShadows = false;
}

void BallBehaviour::ProcessUpdate(bool CanMove) {
    ProcessUpdate(CanMove, ColumnBehaviour.Get());
}

// While moving, the gap closes by a fraction per call, once the delay since the column's last loss
// has passed: with a lerp of 0.3 a gap of 1.0 becomes 0.7, then 0.49. Without a column the
// defaults apply, and the loss time of -1 means no waiting.
void BallBehaviour::ProcessUpdate(bool CanMove, const drapa::ColumnBehaviour* column) {
    if (CanMove) {
        const float delay = column ? column->GapLerpDelay : 0.5f;
        const float lerp = column ? column->GapLerp : 0.3f;
        const float died = column ? column->timeLastPieceDied : -1.0f;
        if (engine::Time::time() - died > delay) CurrentOffset += (TargetOffset - CurrentOffset) * lerp;
    } else {
        const float speed = column ? column->DieSpeed : 10.0f;
        // While stopped, the ball closes up at a steady speed per second, and the maximum keeps it
        // from passing its target.
        CurrentOffset = std::max(TargetOffset, CurrentOffset - speed * engine::Time::deltaTime());
    }
}

void BallBehaviour::MoveBall(const glm::vec3& position) {
    transform()->SetPosition(position);
    if (position.y < -10.0f) {
        // The cut comes first because CutAtBall looks this ball up in the column's list, and
        // DestroyBall takes it out of there.
        if (drapa::ColumnBehaviour* c = ColumnBehaviour.Get()) c->CutAtBall(this);
        DestroyBall(true);
    }
}

// Nothing ends here: the ball travels on until ProcessOnPositionAction finds it at the point.
void BallBehaviour::DestroyAtPosition(const glm::vec3& position) {
    isBeingDestroyedAtPosition = true;
    DestructionPosition = position;
}

void BallBehaviour::ProcessOnPositionAction() {
    // Called for every ball every frame: read the position only for a ball with something pending.
    if (!isBeingDestroyedAtPosition && !isBeingReleasedAtPosition) return;
    const float z = transform()->position().z;
    // Only z counts, with 0.1 of slack: for a point at z 50 the ball ends once it is past 49.9.
    // Destruction is tested before release, so a ball with both pending is destroyed and not shot.
    if (isBeingDestroyedAtPosition && z > DestructionPosition.z - 0.1f) {
        DestroyBall(true);
        return;
    }
    if (isBeingReleasedAtPosition && z > ReleasePosition.z - 0.1f) ReleaseBall();
}

void BallBehaviour::DestroyBall(bool removeFromSnake) {
    if (!gameObject()->activeInHierarchy()) return;  // already back in the pool
    // Leaving the column needs the ColumnBehaviour reference, which OnDespawn clears, so it comes
    // before Despawn. If this was the last ball, the column ends too.
    if (removeFromSnake)
        if (drapa::ColumnBehaviour* c = ColumnBehaviour.Get()) c->RemoveBallFromSnake(this);
    // The particles take the renderer and the position while the ball is still in play.
    if (PlayerServices::spawnDieParticles)
        PlayerServices::spawnDieParticles(GetMeshRenderer(), transform()->position());
    PlayerServices::PlaySound("DestroyBall", 5.0f);
    Despawn(gameObject());
}

// Ends the ball without particles or sound. Unlike DestroyBall, it leaves the column even when the
// object is already inactive.
void BallBehaviour::DestroyBallSilently() {
    if (drapa::ColumnBehaviour* c = ColumnBehaviour.Get()) c->RemoveBallFromSnake(this);
    if (gameObject()->activeInHierarchy()) Despawn(gameObject());
}

// The search result is kept in the field, so later calls skip the search. It can still be null,
// which SetColor and OnSpawn check.
engine::MeshRenderer* BallBehaviour::GetMeshRenderer() {
    if (!MeshRenderer) MeshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    return MeshRenderer.Get();
}

void BallBehaviour::SetColor(const engine::Color& color) {
    engine::MeshRenderer* renderer = GetMeshRenderer();
    if (!renderer) return;
    const ColorKey key{color.r, color.g, color.b, color.a};
    auto& cache = materialsCache();
    if (auto it = cache.find(key); it != cache.end() && it->second) {
        renderer->SetSharedMaterial(it->second);
        // A shared material may have been repainted since it was stored, so a hit counts only if
        // its base colour still matches. Otherwise a new material is built below and replaces the
        // entry.
        if (it->second->GetColor(BaseColor) == color.ToVec4()) return;
    }
    // Works on a copy, since painting the shared material would recolour every other object that
    // uses it. The copy keeps the remaining properties of the material the ball wears.
    auto own = renderer->sharedMaterial() ? std::make_shared<engine::Material>(*renderer->sharedMaterial())
                                          : std::make_shared<engine::Material>();
    own->SetColor(BaseColor, color.ToVec4());
    // The glow is half the base colour: a red of 0.8 emits 0.4.
    own->SetColor(EmissionColor, color.ToVec4() * 0.5f);
    renderer->SetSharedMaterial(own);
    cache[key] = own;
}

void BallBehaviour::PushFinishCameraTarget() {
    engine::Transform* target = finishCameraTargetToPush.Get();
    if (!target) return;
    const glm::vec3 p = transform()->position();
    // The target is only ever pushed forward in z, so when several balls push the same one, the
    // foremost decides its place. x and y come along with it.
    if (p.z > target->position().z) target->SetPosition(p);
}

// The force is stored on the physical ball right away, while the shot waits for ReleaseBall. A
// later call replaces both point and force.
void BallBehaviour::ReleaseAtPosition(const glm::vec3& position, const glm::vec3& force) {
    ReleasePosition = position;
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) pb->Force = force;
    isBeingReleasedAtPosition = true;
}

glm::vec3 BallBehaviour::RandomReleaseForce(int ballsInDrapa, float r1, float r2, float s1, float s2) {
    const glm::vec3 forward(0, 0, 1), up(0, 1, 0), right(1, 0, 0);
    const glm::vec3 farF = forward * 45.0f + up * 10.0f + up * (r1 * 20.0f) + right * (s1 * 10.0f);
    const glm::vec3 nearF = forward * 20.0f + up * (r2 * 20.0f + 15.0f) + right * (s2 * 5.0f);
    // Blends from the near force at 0 balls to the far one at 500 or more. With 250 balls, r1 = r2
    // = 0.5 and s1 = s2 = 0, far is (0, 20, 45), near is (0, 25, 20) and the result is (0, 22.5,
    // 32.5).
    const float t = std::clamp(float(ballsInDrapa) / 500.0f, 0.0f, 1.0f);
    return glm::mix(nearF, farF, t);
}

void BallBehaviour::ReleaseAtPositionWithRandomForce(const glm::vec3& position) {
    engine::Random& rnd = engine::Random::Global();
    // The draws go into named values because C++ leaves the evaluation order of function arguments
    // open. Without a current drapa the ball count is 0, which gives the near force.
    const float r1 = rnd.Value(), r2 = rnd.Value();
    const float s1 = rnd.Range(-1.0f, 1.0f), s2 = rnd.Range(-1.0f, 1.0f);
    const DrapaBehaviour* d = DrapaBehaviour::Current();
    ReleaseAtPosition(position, RandomReleaseForce(d ? d->GetBallsCount() : 0, r1, r2, s1, s2));
}

// Unlike ReleaseBall, this keeps the ball's ColumnBehaviour reference and puts the ball on the
// column's TemporaryBalls, from where ReAddBall can take it back.
void BallBehaviour::TemporaryRelease(const glm::vec3&, const glm::vec3&, bool) {
    // The ball flies with the force it already holds; the arguments are the caller's wishes only.
    if (drapa::ColumnBehaviour* c = ColumnBehaviour.Get()) c->TemporaryRemoveBallFromSnake(this);
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) pb->Shoot();
}

// The ball stays active and flies on with the Force stored earlier. The flag is cleared first so
// that the release does not fire again.
void BallBehaviour::ReleaseBall() {
    isBeingReleasedAtPosition = false;
    if (drapa::ColumnBehaviour* c = ColumnBehaviour.Get()) c->RemoveBallFromSnake(this);
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) pb->Shoot();
}

void BallBehaviour::DisablePhysics() {
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) pb->Disable();
    gameObject()->SetLayer(PlayerLayers::Player());
}

void BallBehaviour::ShootBall(const glm::vec3& force, bool ActivateSounds) {
    PhysicalBallBehaviour* pb = GetPhysicalBall();
    if (!pb) return;
    pb->Force = force;
    // z is frozen, so the z part of the force does not carry the ball along the road.
    pb->ShootWithConstraints(engine::kFreezePositionZ);
    // Sounds need both the caller's wish and the player's setting; an unset hook counts as sounds
    // on.
    const bool abSounds = !PlayerServices::useSounds || PlayerServices::useSounds();
    pb->ActivateSounds(ActivateSounds && abSounds);
}

void BallBehaviour::ScaleCollider(float radius) {
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) pb->ScaleCollider(radius);
}

PhysicalBallBehaviour* BallBehaviour::GetPhysicalBall() const {
    return gameObject()->GetComponent<PhysicalBallBehaviour>();
}

void BallBehaviour::MoveTo(const glm::vec3& targetPosition) {
    IsAtPoint = false;
    StartCoroutine(MoveToRoutine(targetPosition));
}

// The target is taken by value because the routine outlives the caller's argument. It moves one
// unit per frame: from 2.5 away it takes two full steps, then lands exactly on the target, and the
// next frame sees length 0 and sets IsAtPoint.
engine::Routine BallBehaviour::MoveToRoutine(glm::vec3 target) {
    while (true) {
        const glm::vec3 p = transform()->position();
        const glm::vec3 d = target - p;
        const float len = glm::length(d);
        if (len <= FLT_MIN) {
            IsAtPoint = true;
            co_return;
        }
        transform()->SetPosition(len <= 1.0f ? target : p + d / len);
        co_await engine::WaitForNextFrame{};
    }
}

namespace {
// The first object from `go` upwards with a component that handles `message`.
engine::GameObject* FindHandlerUpwards(engine::GameObject* go, std::string_view message) {
    // The collider touched may sit on a child while the handling component sits on a parent, hence
    // the walk up.
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (!c->isDestroyed() && c->type().FindMessage(message)) return t->gameObject();
    return nullptr;
}
}  // namespace

void BallBehaviour::OnTriggerEnter(engine::GameObject* other) {
    // A ball that has gone back to the pool can still be handed a contact; it must not be counted
    // or destroyed twice.
    if (!other || !gameObject()->activeInHierarchy()) return;
    const int layer = other->layer();
    const bool invincible = IsInvincible();
    if (layer == PlayerLayers::DestructibleObstacle()) {
        if (engine::GameObject* obstacle = FindHandlerUpwards(other, "OnBallDie"))
            obstacle->SendMessage("OnBallDie");
        // The obstacle has been told of the hit either way; invincibility only spares the ball.
        if (!invincible) {
            ObstacleHits::Report(ObstacleHitKind::Worn, 1, transform()->position());
            DestroyBall(true);
            return;
        }
    }
    if (layer == PlayerLayers::GlassTube())
        if (engine::GameObject* tube = FindHandlerUpwards(other, "ActivateTube"))
            tube->SendMessage("ActivateTube");
    if ((layer == PlayerLayers::Obstacle() || layer == PlayerLayers::MovingObstacle()) && !invincible) {
        // A ball already marked by an earlier cut was counted in that cut's report, so it ends
        // without a second one. For a fresh hit at index 4 of 12 balls, 8 are reported lost.
        if (!isBeingDestroyedAtPosition) {
            // This ball and every one behind it in its column.
            int lost = 1;
            if (drapa::ColumnBehaviour* c = ColumnBehaviour.Get()) {
                const auto it = std::find_if(c->Balls.begin(), c->Balls.end(),
                                             [this](const auto& r) { return r.Get() == this; });
                if (it != c->Balls.end()) lost = int(c->Balls.end() - it);
                c->CutAtBall(this);
            }
            ObstacleHits::Report(ObstacleHitKind::Cut, lost, transform()->position());
        }
        // CutAtBall only marked the row; this ball ends now, and the others end as they reach the
        // same point.
        DestroyBall(true);
        return;
    }
    if (other->CompareTag("FinishForBonusLevel")) {
        DrapaBehaviour* d = DrapaBehaviour::Current();
        // Set before DestroyBall, which may take away the drapa's last ball.
        if (d) {
            d->HideCounter();
            d->canLoseWhenBallsEnd = false;
        }
        // Read before the ball goes back to the pool; the diamond starts from here.
        const glm::vec3 from = transform()->position();
        DestroyBall(true);
        if (PlayerServices::addDiamondAnimated) PlayerServices::addDiamondAnimated(1, from);
        // Counted after this ball has left its column, so it is the last ball through that wins
        // the level.
        if (d && d->GetBallsCount() == 0)
            if (LevelManager* lm = LevelManager::Instance()) lm->WinLevel();
    }
}

void BallBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void BallBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) {
        const glm::vec3 v = -collision.relativeVelocity;  // own speed against a resting other
        // Passes the squared speed, without a root: (0, -3, 4) gives 25.
        pb->OnCollisionEnter(collision.gameObject, glm::dot(v, v));
    }
}

void BallBehaviour::OnSpawn() {
    gameObject()->SetLayer(PlayerLayers::Player());
    DestructionPosition = ReleasePosition = glm::vec3(0.0f);
    CurrentOffset = TargetOffset = AdditionalOffset = 0.0f;
    isBeingDestroyedAtPosition = isBeingReleasedAtPosition = IsAtPoint = false;
    transform()->SetRotation(glm::quat(1, 0, 0, 0));
    const DrapaBehaviour* d = DrapaBehaviour::Current();
    const bool bonus = d && d->IsBonusLevel;
    // Both switches are set either way, because a pooled ball may have last served in the other
    // kind of level.
    if (engine::MeshRenderer* r = GetMeshRenderer()) r->SetEnabled(!bonus);
    if (engine::GameObject* entry = EntryForBonusLevel.Get()) entry->SetActive(bonus);
}

void BallBehaviour::OnDespawn() {
    // A MoveTo still running would go on moving the pooled object.
    StopAllCoroutines();
    ColumnBehaviour.Reset();
    finishCameraTargetToPush.Reset();
    if (PhysicalBallBehaviour* pb = GetPhysicalBall()) pb->OnDespawn();
}

}  // namespace drapa
