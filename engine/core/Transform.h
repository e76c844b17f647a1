// Transform: position, rotation and scale of a GameObject relative to its parent, and the scene
// hierarchy (parent, ordered children). World placement is cached and recomputed on demand after a
// change, so moving 1 500 balls a frame costs one matrix each. Axes: +Z forward, +Y up, +X right;
// Euler angles in degrees, applied Z, then X, then Y. Depends on GLM.
#pragma once

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local placement.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    const glm::mat4& localToWorldMatrix() const;
    // Changes whenever the world pose may have changed (own or a parent's move, turn, scale or
    // re-parenting): equal numbers mean the same place, so a mirror of the pose can skip its update.
    uint32_t poseVersion() const { return poseVersion_; }
    // The same for the world rotation and scale alone (a turn, a scale or a re-parenting, here or
    // above): a move that only slides the transform leaves it.
    uint32_t rotationScaleVersion() const { return rotationScaleVersion_; }
    // Kept until the next change that reaches this transform, like the point below: a parent of
    // many children placed in world space inverts its matrix once.
    const glm::mat4& worldToLocalMatrix() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(const glm::vec3& dir);

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays: keep the world placement (true) or the local values (false).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "a/b/c" relative path of child names; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    // Path of names from the root, "Root/Child/Leaf"; used in error messages.
    std::string Path() const;

    void DetachChildren();

private:
    friend class World;
    void MarkDirty(bool rotationChanged = true);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
    // position() while dirty_, valid until the next MarkDirty (which every change of this
    // transform or of one above it reaches).
    mutable glm::vec3 point_{0.0f};
    mutable bool pointCached_ = false;
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable bool inverseCached_ = false;
    // The world rotation is asked for far more often than the matrix; it has its own cache.
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool rotationDirty_ = true;
    uint32_t poseVersion_ = 0;
    uint32_t rotationScaleVersion_ = 0;
};

// Euler conversions with the engine's convention (degrees, Z then X then Y).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
