// PhysicalBallBehaviour: shot, collision sounds, collection and reset of a free ball.
#include "game/player/PhysicalBallBehaviour.h"

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Switches a pooled ball between a trigger without a body and a solid thrown body, and gives hard
// knocks a sound. Shoot adds the body, Disable and OnDespawn remove it, and the public state
// fields are set alongside the real components. While enabled, the ball listens for level
// completion, which despawns it if it was shot and is still active.
void PhysicalBallBehaviour::Reflect(engine::TypeBuilder<PhysicalBallBehaviour>& b) {
    // The message name is the one OnCollisionEnter passes to SendMessage, so the two strings must
    // stay equal.
    b.Field("PlaySoundOnCollission", &PhysicalBallBehaviour::PlaySoundOnCollission)
        .Message("CollidedWithOtherBall", &PhysicalBallBehaviour::CollidedWithOtherBall);
}

void PhysicalBallBehaviour::OnEnable() {
    if (LevelManager* lm = LevelManager::Instance()) {
        // The callback holds a Ref instead of the raw pointer, so it does nothing once the
        // component is gone.
        engine::Ref<PhysicalBallBehaviour> self(this);
        completeListener_ = lm->OnLevelComplete.Add(
            [self] {
                PhysicalBallBehaviour* b = self.Get();
                if (b && b->isPhysical && b->gameObject()->activeInHierarchy()) Despawn(b->gameObject());
            },
            [self] { return bool(self); });
    }
}

void PhysicalBallBehaviour::OnDisable() {
    // 0 means nothing was subscribed, as when there was no LevelManager in OnEnable.
    if (completeListener_ == 0) return;
    if (LevelManager* lm = LevelManager::Instance()) lm->OnLevelComplete.Remove(completeListener_);
    completeListener_ = 0;
}

namespace {
engine::Rigidbody* LiveBody(const engine::GameObject* go) {
    return go->GetComponent<engine::Rigidbody>();
}
void SetCollider(engine::GameObject* go, bool trigger, const float* radius) {
    if (auto* c = go->GetComponent<engine::SphereCollider>()) {
        c->SetIsTrigger(trigger);
        if (radius) c->SetRadius(*radius);
    }
}
void RemoveBody(engine::GameObject* go) {
    if (engine::Rigidbody* rb = LiveBody(go)) engine::Destroy(rb);
}
}  // namespace

void PhysicalBallBehaviour::Shoot() {
    // Either the flag or a live body is enough to refuse, so a second Shoot neither adds a body
    // nor pushes again.
    if (hasRigidbody || LiveBody(gameObject())) return;
    hasRigidbody = true;
    colliderIsTrigger = false;
    velocity = Force;  // a velocity change from rest
    isPhysical = true;
    engine::Rigidbody* rb = gameObject()->AddComponent<engine::Rigidbody>();
    SetCollider(gameObject(), false, nullptr);
    rb->AddForce(Force, engine::ForceMode::VelocityChange);
}

void PhysicalBallBehaviour::ShootWithConstraints(std::uint32_t c) {
    Shoot();
    // Layer and constraints are applied even when Shoot returned early for a ball that already has
    // a body.
    gameObject()->SetLayer(PlayerLayers::PhysicalBalls());
    constraints = c;
    if (engine::Rigidbody* rb = LiveBody(gameObject())) rb->SetConstraints(c);
}

// Takes the body away and makes the collider a trigger again, but keeps isPhysical and the radius;
// OnDespawn resets those as well.
void PhysicalBallBehaviour::Disable() {
    if (!hasRigidbody && !LiveBody(gameObject())) return;
    hasRigidbody = false;
    velocity = glm::vec3(0.0f);
    constraints = 0;
    colliderIsTrigger = true;
    RemoveBody(gameObject());
    SetCollider(gameObject(), true, nullptr);
}

void PhysicalBallBehaviour::ScaleCollider(float radius) {
    colliderRadius = radius;
    if (auto* c = gameObject()->GetComponent<engine::SphereCollider>()) c->SetRadius(radius);
}

void PhysicalBallBehaviour::SwitchBackToPlayer() {
    gameObject()->SetLayer(PlayerLayers::Player());
}

void PhysicalBallBehaviour::CollidedWithOtherBall() {
    SoundCoolDown = engine::Time::time();
}

void PhysicalBallBehaviour::OnDespawn() {
    hasRigidbody = false;
    velocity = glm::vec3(0.0f);
    constraints = 0;
    colliderIsTrigger = true;
    colliderRadius = 0.5f;
    isPhysical = false;
    RemoveBody(gameObject());
    SetCollider(gameObject(), true, &colliderRadius);
}

void PhysicalBallBehaviour::OnCollisionEnter(engine::GameObject* other, float speedSquared) {
    // The limit is on the squared speed, so a knock must be faster than about 7.07 units per
    // second.
    if (!PlaySoundOnCollission || speedSquared <= 50.0f) return;
    const float now = engine::Time::time();
    // SoundCoolDown holds the time of the last sound: after one at 10.0 s, a knock at 10.2 is
    // silent and one at 10.3 sounds. With no sound service the method returns before the time is
    // stamped.
    if (now - SoundCoolDown <= 0.25f || !PlayerServices::playSound) return;
    SoundCoolDown = now;
    // Starts the partner's cooldown too, so when the same contact is reported to that ball, the
    // pair plays one sound and not two.
    if (other && other->tag() == gameObject()->tag()) other->SendMessage("CollidedWithOtherBall");
    PlayerServices::PlaySound("BallCollide", 0.25f);
}

}  // namespace drapa
