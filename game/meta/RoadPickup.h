// RoadPickup: what the road's coin and diamond share when a collecting collider touches them: their
// particles are left behind with the level (so they finish playing and go with it), the "+1"
// pop-up shows where the pickup was, and the pickup itself goes. Depends on PlayerServices,
// ParticleSystem.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace drapa {

struct RoadPickup {
    // Detaches `particles` (if any) under the current level, plays them, pops "+1" at `at` and
    // destroys `pickup`.
    static void Collect(engine::GameObject* pickup, engine::ParticleSystem* particles, const glm::vec3& at);
};

}  // namespace drapa
