// BallBehaviour: one pooled ball of a column: its place on the column's trail (current and target
// offsets), pending destruction or release at a point, its colour through a class-wide material per
// colour, the finish camera push, and its reactions to track objects it touches. Balls have no
// per-frame hook of their own: their column drives them. Depends on the core object model, the pool
// (ISpawnable), MeshRenderer, ColumnBehaviour.
#pragma once

#include <memory>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "core/ISpawnable.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace drapa {

class ColumnBehaviour;
class PhysicalBallBehaviour;

class BallBehaviour : public engine::Behaviour, public ISpawnable, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "BallBehaviour";

    bool ShouldOrientToSnake = false;
    float Radius = 0.7f;
    float AdditionalOffset = 0.0f;
    float CurrentOffset = 0.0f;
    float TargetOffset = 0.0f;
    bool IsAtPoint = false;
    engine::Ref<drapa::ColumnBehaviour> ColumnBehaviour;
    bool isBeingDestroyedAtPosition = false;
    glm::vec3 DestructionPosition{0.0f};
    bool isBeingReleasedAtPosition = false;
    glm::vec3 ReleasePosition{0.0f};
    engine::Ref<engine::Transform> finishCameraTargetToPush;
    engine::Ref<engine::GameObject> EntryForBonusLevel;
    engine::Ref<engine::MeshRenderer> MeshRenderer;  // the ball mesh; found on the object when unset

    static void Reflect(engine::TypeBuilder<BallBehaviour>& b);

    // Trail side.
    void ProcessUpdate(bool CanMove);
    // The same with the owning column already at hand (the column's placement loop).
    void ProcessUpdate(bool CanMove, const drapa::ColumnBehaviour* column);
    void MoveBall(const glm::vec3& position);
    void DestroyAtPosition(const glm::vec3& position);
    void ProcessOnPositionAction();
    void DestroyBall(bool removeFromSnake);
    void DestroyBallSilently();
    void SetColor(const engine::Color& color);
    engine::MeshRenderer* GetMeshRenderer();
    void PushFinishCameraTarget(engine::Transform* target) { finishCameraTargetToPush = target; }
    void PushFinishCameraTarget();

    // Release side.
    void ReleaseAtPosition(const glm::vec3& position, const glm::vec3& force);
    void ReleaseAtPositionWithRandomForce(const glm::vec3& position);
    void TemporaryRelease(const glm::vec3& position, const glm::vec3& force, bool enablePhysics);
    void ReleaseBall();
    void DisablePhysics();
    void ShootBall(const glm::vec3& force, bool ActivateSounds);
    void ScaleCollider(float radius);
    void MoveTo(const glm::vec3& targetPosition);
    PhysicalBallBehaviour* GetPhysicalBall() const;

    // The random release force for a drapa of `ballsInDrapa` balls and draws r1, r2 in [0, 1] and
    // s1, s2 in [-1, 1] (world axes).
    static glm::vec3 RandomReleaseForce(int ballsInDrapa, float r1, float r2, float s1, float s2);

    // Touching track objects (the physics contact layer calls these with the other collider's object).
    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnSpawn() override;
    void OnDespawn() override;

    // One material per distinct colour, shared by every ball of that colour.
    struct ColorKey {
        float r, g, b, a;
        bool operator==(const ColorKey&) const = default;
    };
    struct ColorKeyHash {
        size_t operator()(const ColorKey& k) const noexcept;
    };
    static std::unordered_map<ColorKey, std::shared_ptr<engine::Material>, ColorKeyHash>& materialsCache();
    static constexpr const char* BaseColor = "_BaseColor";
    static constexpr const char* EmissionColor = "_EmissionColor";

    // Engine hooks.
    void Start() override;

private:
    engine::Routine MoveToRoutine(glm::vec3 target);
};

}  // namespace drapa
