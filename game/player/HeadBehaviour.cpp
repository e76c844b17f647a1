// HeadBehaviour: the head's chase, ground gluing, jumps, bounces and contacts.
#include "game/player/HeadBehaviour.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Steers the head towards Target by turning the remaining gap into a velocity, while contacts set
// the state that steering reads. Trigger contacts request jumps, clear bounces and decide
// shouldBeGluedToGround; MoveTowardsTargetWithVelocity consumes the request and probes the ground
// when gluing is on. The Collider and Collision overloads only pass the other object to the
// GameObject overloads, which hold the logic. The velocity goes to the rigid body, or to Integrate
// when there is none. Jump and sound timing rests on absolute game time.
void HeadBehaviour::Reflect(engine::TypeBuilder<HeadBehaviour>& b) {
    b.Field("Target", &HeadBehaviour::Target)
        .Field("environmentMask", &HeadBehaviour::environmentMask)
        .Field("TakeOffSpeed", &HeadBehaviour::TakeOffSpeed)
        .Field("MaxBounces", &HeadBehaviour::MaxBounces);
}

void HeadBehaviour::Awake() {
    // Found while the head is still under its column (it moves out at the column's first frame).
    if (!columnBehaviour) columnBehaviour = gameObject()->GetComponentInParent<ColumnBehaviour>();
    if (!drapa) drapa = gameObject()->GetComponentInParent<DrapaBehaviour>();
    if (!Target)
        if (ColumnBehaviour* c = columnBehaviour.Get()) Target = c->transform();
    // A head chases its slot fast enough to tunnel through thin walls between two steps.
    if (auto* rb = GetComponent<engine::Rigidbody>())
        rb->SetCollisionDetectionMode(engine::Application::isAndroid()
                                          ? engine::CollisionDetectionMode::ContinuousSpeculative
                                          : engine::CollisionDetectionMode::Continuous);
}

// The flag is set besides the body's own state because Integrate reads it for heads that have no
// rigid body. The next MoveTowardsTargetWithVelocity clears both.
void HeadBehaviour::StopMoving() {
    isKinematic = true;
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
}

// Meant for the physics step, since it divides the gap by fixedDeltaTime: the velocity it sets
// would cover the allowed gap in exactly one step.
void HeadBehaviour::MoveTowardsTargetWithVelocity() {
    isKinematic = false;
    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (rb) {
        rb->SetIsKinematic(false);
        // Reading the body's velocity back keeps the vertical speed that gravity and collisions
        // gave it; x and z are replaced further down.
        velocity = rb->velocity();
    }
    engine::Transform* self = transform();
    engine::Transform* target = Target.Get();
    if (!target) return;
    const glm::vec3 pos = self->position();
    glm::vec3 goal = target->position();
    // Levelled with the head, so the target's height plays no part; only the ground probe can add
    // a vertical gap.
    goal.y = pos.y;
    if (ColumnBehaviour* c = columnBehaviour.Get()) {
        const glm::vec3 f = c->GetForward();
        // Turns 5 percent of the way per call, which smooths the column's changes of direction.
        const glm::vec3 turned = glm::mix(self->forward(), f, 0.05f);
        if (glm::dot(turned, turned) > 1e-8f) self->SetForward(turned);
    }
    DrapaBehaviour* d = drapa.Get();
    bool glued = false;
    if (shouldBeGluedToGround && d) {
        engine::RaycastHit hit;
        // Probes under the goal rather than under the head, so the height fits where the head is
        // going. The sphere starts 2 above the head's height and travels 7 down, reaching 5 below
        // it.
        if (engine::Physics::SphereCast(goal + glm::vec3(0, 2, 0), d->SnakeRadius, glm::vec3(0, -1, 0), hit,
                                        7.0f, environmentMask)) {
            // Lifts the centre one radius off the surface: ground at 1 and radius 0.5 with an
            // upright head give a goal height of 1.5.
            goal = glm::vec3(goal.x, hit.point.y, goal.z) + d->SnakeRadius * self->up();
            glued = true;
        }
    }
    if (shouldPerformJump) {
        StartCoroutine(TriggerForAWhile());
        // While bounces is above zero OnTriggerStay refuses to glue the head, so this also holds
        // gluing off after the jump.
        bounces = MaxBounces;
        velocity.y = TakeOffSpeed;
        shouldPerformJump = false;
        shouldBeGluedToGround = false;
    }
    glm::vec3 delta = goal - pos;
    // The clamp is a distance per step, not a speed. With 0.5 and a gap of 2, delta shrinks to
    // 0.5, which over a 0.02 s step means a velocity of 25.
    const float clamp = d ? d->SpeedClamp() : 0.5f;
    const float len = glm::length(delta);
    if (len > clamp && len > 0.0f) delta *= clamp / len;
    const glm::vec3 v = delta / engine::Time::fixedDeltaTime();
    // Only a ground hit makes the vertical gap count; otherwise the current vertical velocity
    // carries on.
    velocity = glm::vec3(v.x, glued ? v.y : velocity.y, v.z);
    if (rb) rb->SetVelocity(velocity);
}

void HeadBehaviour::Integrate(float step) {
    // A rigid body already moves the head by its velocity, so moving it here as well would count
    // the step twice.
    if (isKinematic || GetComponent<engine::Rigidbody>()) return;
    transform()->SetPosition(transform()->position() + velocity * step);
}

void HeadBehaviour::MoveTowardsTargetNoPhysics() {
    engine::Transform* target = Target.Get();
    if (!target) return;
    engine::Transform* self = transform();
    const glm::vec3 p = self->position();
    // Covers the frame's share of NOPHYSICS_SNAP_TIME: a 0.02 s frame closes a tenth of the gap,
    // height included.
    self->SetPosition(p + engine::Time::deltaTime() * (target->position() - p) / NOPHYSICS_SNAP_TIME);
}

// Makes the collider a trigger for 0.05 s, so the head does not push against what it touches
// meanwhile. The collider is looked up again after the wait, as it may have gone by then.
engine::Routine HeadBehaviour::TriggerForAWhile() {
    colliderIsTrigger = true;
    if (auto* c = GetComponent<engine::Collider>()) c->SetIsTrigger(true);
    co_await engine::WaitForSeconds{0.05f};
    colliderIsTrigger = false;
    if (auto* c = GetComponent<engine::Collider>()) c->SetIsTrigger(false);
}

void HeadBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}
void HeadBehaviour::OnTriggerStay(engine::Collider& other) {
    OnTriggerStay(other.gameObject());
}
void HeadBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    OnCollisionEnter(collision.gameObject);
}
void HeadBehaviour::OnCollisionStay(const engine::Collision& collision) {
    OnCollisionStay(collision.gameObject);
}

void HeadBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (!other) return;
    const float now = engine::Time::time();
    // Half a second must pass between jumps, so overlapping jump areas count once. jumpTime starts
    // at -1000, which lets the first jump through even at time 0.
    if (other->layer() == PlayerLayers::JumpArea() && now - jumpTime >= 0.5f) {
        shouldPerformJump = true;
        jumpTime = now;
        // Without the hook, or when it returns nothing, the jump keeps the current TakeOffSpeed
        // and gravity.
        if (auto jump = PlayerServices::jumpArea ? PlayerServices::jumpArea(other) : std::nullopt) {
            TakeOffSpeed = jump->jumpSpeed;
            engine::Physics::SetGravity(jump->gravity);
            if (DrapaBehaviour* d = drapa.Get())
                if (DrapaController* c = d->drapaController.Get())
                    c->Boost(1.0f, jump->boostSpeed, jump->playEffect);
        }
        if (DrapaBehaviour* d = drapa.Get()) {
            // The time is kept on the drapa, so several heads entering an area together play one
            // sound.
            if (now - d->JumpEffectPlayed > 0.5f) {
                d->JumpEffectPlayed = now;
                PlayerServices::PlaySound("Jump");
            }
        }
    }
    if (other->CompareTag("CancelBounce")) bounces = 0;
}

void HeadBehaviour::OnTriggerStay(engine::GameObject* other) {
    if (!other) return;
    const float now = engine::Time::time();
    const bool recentJump = now - jumpTime < 0.5f;
    if (other->CompareTag("CancelBounce")) bounces = 0;
    // Masking the layer with 31 keeps the shift within 32 bits; layer 8 tests bit 0x100. The glue
    // state is assigned both ways, so a recent jump or remaining bounces switch it off.
    if (environmentMask & (1u << unsigned(other->layer() & 31)))
        shouldBeGluedToGround = !recentJump && bounces == 0;
    if (other->layer() == PlayerLayers::Environment()) {
        // Runs after the glue test above, so a head landing with bounces left is glued at the next
        // contact at the earliest.
        if (!recentJump) bounces = 0;
        DrapaBehaviour* d = drapa.Get();
        if (other->CompareTag("SpeedUp")) {
            if (d) d->Boost(0.01f);
            PlayerServices::PlayHaptic("Selection");
        } else if (d) {
            d->Boost(0.3f);
        }
        if (other->CompareTag("ASMR")) TouchSpecialGround(other);
    }
}

// Gives the touched object the material of the first column's first ball. If a link in that chain
// is missing the ground keeps its look, but the haptic and sound still follow. The sound's
// cooldown is on the drapa, so all its heads share it.
void HeadBehaviour::TouchSpecialGround(engine::GameObject* other) {
    DrapaBehaviour* d = drapa.Get();
    if (!d) return;
    if (ColumnBehaviour* first = d->ColumnAt(0))
        if (BallBehaviour* ball = first->BallAt(0))
            if (engine::MeshRenderer* from = ball->GetMeshRenderer())
                if (auto* to = other->GetComponent<engine::MeshRenderer>())
                    to->SetSharedMaterial(from->sharedMaterial());
    PlayerServices::PlayHaptic("SoftImpact");
    const float now = engine::Time::time();
    if (now - d->ASMRSoundCooldown > 0.1f) {
        d->ASMRSoundCooldown = now;
        PlayerServices::PlaySound("Highlight");
    }
}

void HeadBehaviour::OnCollisionEnter(engine::GameObject*) {
    // After a jump with MaxBounces 3, three contacts count and later ones are ignored. Each
    // counted one replaces the jump area's gravity with -50.
    if (bounces <= 0) return;
    PlayerServices::PlayHaptic("SoftImpact");
    --bounces;
    engine::Physics::SetGravity(glm::vec3(0, -50, 0));
    if (DrapaBehaviour* d = drapa.Get())
        if (DrapaController* c = d->drapaController.Get()) c->StopFx();
}

void HeadBehaviour::OnCollisionStay(engine::GameObject* other) {
    if (!other || other->layer() != PlayerLayers::Environment()) return;
    if (other->CompareTag("ASMR")) TouchSpecialGround(other);
    if (other->CompareTag("SpeedUp"))
        if (DrapaBehaviour* d = drapa.Get()) d->Boost(0.1f);
}

}  // namespace drapa
