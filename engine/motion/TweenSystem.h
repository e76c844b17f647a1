// TweenSystem: the frame system that owns the game's TweenRunner and ticks it at the start of every
// frame (game time follows the time scale, real-time tweens use the unscaled frame time), so tweened
// values are in place before Update reads them. The application registers one with its EngineLoop;
// the Transform shortcuts reach it through Current(). Depends on TweenRunner, FrameSystem and Time.
#pragma once

#include "engine/motion/TweenRunner.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class TweenSystem final : public FrameSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The most recently created system while it lives, or null.
    static TweenSystem* Current();
    // The current system's runner. Without one, a runner nobody ticks is handed out and an error is
    // logged once: tweens then hold still instead of crashing the caller.
    static TweenRunner& CurrentRunner();

    TweenRunner& runner() { return runner_; }
    void BeginFrame(float unscaledDeltaTime) override;

private:
    TweenRunner runner_;
};

}  // namespace engine
