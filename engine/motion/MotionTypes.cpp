// MotionTypes: registration of the motion components. Depends on Reflection, SplinePath,
// SplineFollower.
#include "engine/motion/MotionTypes.h"

#include "engine/core/Reflection.h"
#include "engine/motion/SplineFollower.h"
#include "engine/motion/SplinePath.h"

namespace engine {

void RegisterMotionTypes() {
    RegisterType<SplinePath>();
    RegisterType<SplineFollower>();
}

}  // namespace engine
