// HapticsSystem: the current-haptics link. Depends on Haptics.
#include "engine/device/HapticsSystem.h"

namespace engine {

HapticsSystem::HapticsSystem(std::unique_ptr<Haptics> haptics) : haptics_(std::move(haptics)) {
    if (!haptics_) haptics_ = std::make_unique<NullHaptics>();
    SetCurrentHaptics(haptics_.get());
}

HapticsSystem::~HapticsSystem() {
    if (&GetCurrentHaptics() == haptics_.get()) SetCurrentHaptics(nullptr);
}

}  // namespace engine
