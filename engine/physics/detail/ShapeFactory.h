// ShapeFactory: turns the server's plain shape geometry into Bullet convex shapes, checks geometry that
// came from content (non-finite or non-positive sizes, hulls without points) and estimates volumes for
// the mass split between the colliders of one body. Depends on GLM and Bullet; internal to the server.
#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsShape.h"

namespace engine::detail {

// A copy with every size made usable; what was wrong is logged once here.
ShapeGeometry SanitiseGeometry(const ShapeGeometry& geometry);

// Expects sanitised geometry.
std::unique_ptr<btConvexShape> CreateBulletShape(const ShapeGeometry& geometry);

float EstimateVolume(const ShapeGeometry& geometry);

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::detail
