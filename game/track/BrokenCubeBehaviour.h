// BrokenCubeBehaviour: a shattering visual made of pre-cut pieces. The owner writes Progress
// (0 intact, 1 fully shattered); each frame the pieces due are pushed off (outermost first) and the
// loose ones shrink towards endScale. GetChildren prepares the piece lists once, when the template is
// built; the game only reads them. Depends on Rigidbody, Collider, Random.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace drapa {

class BrokenCubeBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "BrokenCubeBehaviour";

    float Progress = 0.0f;
    glm::vec3 endScale{0.0f};
    bool isInactive = false;
    engine::Ref<engine::GameObject> unbrokenCube;
    int childCount = 0;
    int currentIndex = -1;
    std::vector<engine::Ref<engine::Transform>> childrenTransform;
    std::vector<engine::Ref<engine::Rigidbody>> childrenRigidbody;
    std::vector<engine::Ref<engine::Collider>> childrenCollider;
    float forceScaler = 5.0f;

    static void Reflect(engine::TypeBuilder<BrokenCubeBehaviour>& b);

    void Activate();
    // Template preparation: the intact model is the first child, the pieces the rest.
    void GetChildren();
    // Farthest from the local origin first, so pieces fly off from the outside in.
    static void SortPieces(std::vector<engine::Transform*>& children);

    // Engine hooks.
    void Awake() override;
    void Update() override;

private:
    void ReleasePiece(int index);
};

}  // namespace drapa
