// DrapaForcedFollower: takes the drapa along a fixed path in three seconds (pit-stop lanes), keeping
// the height it had when the path was attached; steering is off meanwhile. Depends on SplinePath,
// DrapaBehaviour.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class SplinePath;
}

namespace drapa {

class DrapaBehaviour;

class DrapaForcedFollower : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "DrapaForcedFollower";

    engine::Ref<engine::SplinePath> ForcedSpline;
    engine::Ref<DrapaBehaviour> Drapa;
    float SplinePosition = 0.0f;
    float SplineMoveRate = 1.0f / 3.0f;
    bool StartMovement = false;
    float DrapaHeight = 0.0f;

    static void Reflect(engine::TypeBuilder<DrapaForcedFollower>& b);

    void AttachToPath(engine::SplinePath* path);
    glm::vec3 GetNextPosition() const;
    glm::vec3 GetNextForward() const;
    void Step(float step);

    // Engine hooks.
    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace drapa
