// ShapeOverlap: the exact "do these two colliders overlap" test of the trigger pass and of
// OverlapSphere. Spheres against spheres, boxes and capsules are solved in closed form (they are nearly
// every pair the game makes); everything else goes to Bullet's GJK. Depends on Bullet and GLM.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsShape.h"

namespace engine::detail {

struct OverlapProbe {
    const ShapeGeometry* geometry = nullptr;  // sanitised
    const btConvexShape* shape = nullptr;     // built from `geometry`
    btTransform transform;                    // world pose of the shape itself
};

// Touching counts as overlapping.
bool ShapesOverlap(const OverlapProbe& a, const OverlapProbe& b);

}  // namespace engine::detail
