// ShapeOverlap: closed-form sphere tests and the GJK fallback for the remaining convex pairs.
// Depends on Bullet (btGjkEpa2) and GLM.
#include "engine/physics/detail/ShapeOverlap.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::detail {

namespace {

// Decides whether two posed colliders overlap, counting exact contact as a hit. ShapesOverlap puts
// a sphere first if there is one, then picks a closed-form test by the other shape's type. Pairs
// without a sphere, and spheres against convex meshes, go to ConvexConvex, which reads the Bullet
// shapes instead of the plain geometry.
btVector3 CapsuleAxisVector(CapsuleAxis axis) {
    switch (axis) {
        case CapsuleAxis::X:
            return btVector3(1, 0, 0);
        case CapsuleAxis::Z:
            return btVector3(0, 0, 1);
        case CapsuleAxis::Y:
            break;
    }
    return btVector3(0, 1, 0);
}

btScalar SegmentPointDistance2(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    // Clamping t keeps the nearest point between a and b. A zero-length segment, as in a capsule
    // whose height is twice its radius, takes t = 0 and avoids a division by zero.
    const btScalar t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
    return (a + ab * t - p).length2();
}

bool SphereSphere(const OverlapProbe& a, const OverlapProbe& b) {
    const btScalar r = a.geometry->radius + b.geometry->radius;
    return (a.transform.getOrigin() - b.transform.getOrigin()).length2() <= r * r;
}

bool SphereBox(const OverlapProbe& sphere, const OverlapProbe& box) {
    // In the box's own frame its sides are axis-aligned, so clamping each coordinate gives the
    // nearest point. With half extents of 1, a centre at (3, 0, 0) clamps to (1, 0, 0), so the
    // radius must reach 2. A centre inside clamps to itself, giving distance zero.
    const btVector3 local = box.transform.invXform(sphere.transform.getOrigin());
    const glm::vec3 h = box.geometry->halfExtents;
    const btVector3 closest(std::clamp(local.x(), -h.x, h.x), std::clamp(local.y(), -h.y, h.y),
                            std::clamp(local.z(), -h.z, h.z));
    const btScalar r = sphere.geometry->radius;
    return (local - closest).length2() <= r * r;
}

bool SphereCapsule(const OverlapProbe& sphere, const OverlapProbe& capsule) {
    // Height runs cap to cap: height 2 and radius 0.5 leave 0.5 on each side of the centre.
    // Sanitised height is at least twice the radius, so this is not negative.
    const btScalar halfStraight = capsule.geometry->height * 0.5f - capsule.geometry->radius;
    const btVector3 axis = capsule.transform.getBasis() * CapsuleAxisVector(capsule.geometry->axis);
    const btVector3 c = capsule.transform.getOrigin();
    const btScalar r = sphere.geometry->radius + capsule.geometry->radius;
    return SegmentPointDistance2(c - axis * halfStraight, c + axis * halfStraight,
                                 sphere.transform.getOrigin()) <= r * r;
}

bool ConvexConvex(const OverlapProbe& a, const OverlapProbe& b) {
    // Distance works on the shapes without their margins, so the margins are added back here.
    btGjkEpaSolver2::sResults results;
    const btVector3 guess = b.transform.getOrigin() - a.transform.getOrigin();
    // A false return means no separation was found, as when the shapes penetrate, and counts as
    // overlap.
    if (!btGjkEpaSolver2::Distance(a.shape, a.transform, b.shape, b.transform, guess, results)) return true;
    return results.distance <= a.shape->getMargin() + b.shape->getMargin();
}

}  // namespace

bool ShapesOverlap(const OverlapProbe& a, const OverlapProbe& b) {
    const OverlapProbe* first = &a;
    const OverlapProbe* second = &b;
    // Swapping pointers leaves the probes uncopied. Afterwards, a non-sphere in first means
    // neither shape is a sphere.
    if (second->geometry->type == ShapeType::Sphere) std::swap(first, second);
    if (first->geometry->type == ShapeType::Sphere) {
        switch (second->geometry->type) {
            case ShapeType::Sphere:
                return SphereSphere(*first, *second);
            case ShapeType::Box:
                return SphereBox(*first, *second);
            case ShapeType::Capsule:
                return SphereCapsule(*first, *second);
            case ShapeType::ConvexMesh:
                break;
        }
    }
    return ConvexConvex(*first, *second);
}

}  // namespace engine::detail
