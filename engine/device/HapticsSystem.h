// HapticsSystem: owns the run's haptics back end, makes it the current haptics, and advances it
// once a frame with the unscaled frame time, so multi-pulse haptics keep their rhythm whatever the
// time scale. The application registers one with its EngineLoop. Depends on Haptics, FrameSystem.
#pragma once

#include <memory>

#include "engine/device/Haptics.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class HapticsSystem final : public FrameSystem {
public:
    explicit HapticsSystem(std::unique_ptr<Haptics> haptics);
    ~HapticsSystem() override;
    HapticsSystem(const HapticsSystem&) = delete;
    HapticsSystem& operator=(const HapticsSystem&) = delete;

    Haptics& haptics() { return *haptics_; }
    void BeginFrame(float unscaledDeltaTime) override { haptics_->Update(unscaledDeltaTime); }

private:
    std::unique_ptr<Haptics> haptics_;
};

}  // namespace engine
