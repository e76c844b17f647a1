// PhysicalBallBehaviour: the free-body state of a pooled ball: shot out of its column with a velocity
// change, solid instead of a trigger, optional collision sounds (one per pair of balls), collected at
// level completion, reset when the pool takes it back. Depends on the core object model, LevelManager.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class PhysicalBallBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PhysicalBallBehaviour";

    glm::vec3 Force{0.0f};
    bool isPhysical = false;
    bool PlaySoundOnCollission = false;
    float SoundCoolDown = -1000.0f;

    // The state handed to the rigid body added while physical and to the ball's sphere collider.
    bool hasRigidbody = false;
    glm::vec3 velocity{0.0f};
    std::uint32_t constraints = 0;
    bool colliderIsTrigger = true;
    float colliderRadius = 0.5f;

    static void Reflect(engine::TypeBuilder<PhysicalBallBehaviour>& b);

    void Shoot();
    void ShootWithConstraints(std::uint32_t constraints);
    void ActivateSounds(bool useSounds) { PlaySoundOnCollission = useSounds; }
    void ScaleCollider(float radius);
    void Disable();
    void SwitchBackToPlayer();
    void CollidedWithOtherBall();
    void OnDespawn();

    // A solid collision with `other` at this ball's current speed squared.
    void OnCollisionEnter(engine::GameObject* other, float speedSquared);

    // Engine hooks.
    void OnEnable() override;
    void OnDisable() override;

private:
    int completeListener_ = 0;
};

}  // namespace drapa
