// MotionTypes: makes the motion components (SplinePath, SplineFollower) known to content files by
// name. Depends on nothing.
#pragma once

namespace engine {
void RegisterMotionTypes();
}
