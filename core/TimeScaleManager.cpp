// TimeScaleManager: captures the physics step at creation.
#include "core/TimeScaleManager.h"

#include "engine/runtime/Time.h"

namespace drapa {

void TimeScaleManager::Awake() {
    SimpleSingleton<TimeScaleManager>::Awake();
    fixedDeltaTime = engine::Time::fixedDeltaTime();
}

}  // namespace drapa
