/*
 * Stores each transform's placement relative to its parent and derives the world placement from it
 * on demand. The setters end in a write to the local values followed by MarkDirty, which drops the
 * cached world values here and below; the getters then rebuild what is asked for by recursing up
 * the parent chain. World-space setters first convert their input into the parent's space.
 * MarkDirty may stop early because rebuilding a matrix or rotation also cleans the ancestors it
 * used. Changing the parent is handed to World, which owns the root list and the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// The rightmost factor acts first on a vector, which gives the Z, X, Y order. For example (0, 90,
// 0) turns +Z onto +X.
glm::quat QuatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Inverse of R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, column 2 of the matrix: -sin(x)... with column-major access m[col][row]
    // Rounding can leave the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Above 0.9999 the X angle is within about 0.8 degrees of straight up or down. Y and Z then
    // turn about nearly the same axis and cannot be told apart, so Z is set to 0 and Y takes the
    // whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into 0 up to but not including 360: -30 becomes 330. The second test is
    // needed because a tiny negative angle plus 360 rounds to exactly 360, which must read 0.
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

// The versions and the point and inverse flags change on every call that arrives here, while the
// walk into the children is cut short when they are known to be stale. A move after a move stops
// at once; a turn after a move must still go down if the rotation cache was clean.
void Transform::MarkDirty(bool rotationChanged) {
    ++poseVersion_;
    if (rotationChanged) ++rotationScaleVersion_;
    // Before the early return: a dirty transform moved again has a new point.
    pointCached_ = false;
    inverseCached_ = false;
    // Children of a dirty transform are dirty already (and counted); a move leaves their rotation.
    if (dirty_ && (!rotationChanged || rotationDirty_)) return;
    dirty_ = true;
    if (rotationChanged) rotationDirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty(rotationChanged);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty(false);
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // The matrix and product code expects unit length; normalising on each write keeps repeated
    // turns from drifting away from it.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(QuatFromEuler(d));
}

// Scale acts first, then rotation, then translation, then the parent's matrix. The recursion
// leaves every ancestor clean too, and MarkDirty relies on that: a clean transform below a dirty
// one would miss the ancestor's next move.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}
const glm::mat4& Transform::worldToLocalMatrix() const {
    if (!inverseCached_) {
        // Goes through localToWorldMatrix even when only the inverse is wanted, so this transform
        // and its ancestors become clean and their next change reaches this cache.
        worldToLocal_ = glm::inverse(localToWorldMatrix());
        inverseCached_ = true;
    }
    return worldToLocal_;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Column 3 of the matrix is the translation, so a clean matrix already holds the answer.
    if (!dirty_) return glm::vec3(localToWorld_[3]);
    // The point alone: the parent's matrix applied to the local position, without building this
    // transform's own matrix (balls are moved every frame and then only asked where they are, by
    // the physics, the camera and the counter in turn, so the point is kept until the next move).
    if (!pointCached_) {
        point_ = glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
        pointCached_ = true;
    }
    return point_;
}
// Multiplies rotations alone down the chain, so scale never enters the result, and the matrix need
// not be built.
glm::quat Transform::rotation() const {
    if (!parent_) {
        // Clean, as the children's caches now depend on it: its next turn must reach them.
        rotationDirty_ = false;
        return localRotation_;
    }
    if (rotationDirty_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}
// Multiplies the scales axis by axis and ignores the rotations between them, so it is exact only
// while the turned axes line up or the scales are uniform.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}
glm::vec3 Transform::eulerAngles() const {
    return EulerFromQuat(rotation());
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // The local position is measured in the parent's space, so the world point goes through the
    // parent's inverse, which undoes its scale as well.
    SetLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
}
void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(QuatFromEuler(d));
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
void Transform::SetForward(const glm::vec3& dir) {
    // A direction this short has no usable heading; the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    LookAt(position() + dir);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Uses the rotation only, so length is kept; TransformPoint also applies scale and translation.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

// In Self space the delta follows this transform's own axes but is not scaled: after a 90 degree
// yaw, (0, 0, 2) moves it 2 units along world +X.
void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const glm::vec3& euler, Space space) {
    glm::quat r = QuatFromEuler(euler);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}
// Swings the offset from the point and turns the transform by the same amount. About the origin
// with axis +Y and 90 degrees, (0, 0, 1) goes to (1, 0, 0). The axis must not be zero, as it is
// normalised.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}
// Builds an orthonormal basis whose columns are right, up and forward, and converts it to a
// rotation. A target at the transform's own position gives no direction and changes nothing.
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 up = worldUp;
    // Looking almost along the up vector would make the cross product below vanish, so +Z stands
    // in as up.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
    glm::vec3 r = glm::normalize(glm::cross(up, f));
    glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The cycle walk starts at newParent itself, so parenting a transform to itself is refused as
// well. World::Reparent does no such check.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;
    World::Current().Reparent(*owner_, newParent ? newParent->owner_ : nullptr, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : World::Current().RootTransforms(*owner_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

// The index is the final position, counted after the transform has been taken out: in A, B, C,
// moving A to 1 gives B, A, C.
void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : World::Current().RootTransforms(*owner_);
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped against the shortened list, so its size is a valid place: the end.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}
void Transform::SetAsLastSibling() {
    // Larger than any real list; the clamp turns it into the end.
    SetSiblingIndex(1 << 30);
}

// Empty segments are skipped, so "a//b" equals "a/b" and an empty path returns this transform.
// Among children of the same name the first one is followed, with no return to the others.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

std::string Transform::Path() const {
    std::string path = owner_->name();
    for (Transform* p = parent_; p; p = p->parent_)
        path = p->owner_->name() + "/" + path;
    return path;
}

void Transform::DetachChildren() {
    // Each SetParent removes an entry from children_, so the loop runs over a copy.
    auto copy = children_;
    for (Transform* c : copy)
        c->SetParent(nullptr, true);
}

}  // namespace engine
