// EngineLoop: one frame in the engine's order. Start-of-frame systems (input), scene activation,
// Start, the fixed steps (FixedUpdate, then each system's FixedStep - the physics and its
// contacts - then routines waiting for a physics step), Update, routines, LateUpdate, rendering,
// end-of-frame routines, deferred destroys. Frame times come from the caller, so tests step
// deterministically and the app passes the measured clock. Depends on World, Time, Routine,
// SceneManager, FrameSystem.
#pragma once

#include <vector>

#include "engine/runtime/FrameSystem.h"

namespace engine {

class World;

class EngineLoop {
public:
    explicit EngineLoop(World& world);
    ~EngineLoop();
    EngineLoop(const EngineLoop&) = delete;
    EngineLoop& operator=(const EngineLoop&) = delete;

    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // Runs one frame that took `realDeltaSeconds` of wall time.
    void Frame(float realDeltaSeconds);
    void RunFrames(int count, float realDeltaSeconds);

    // Device events, forwarded to every enabled component.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // OnApplicationQuit to everyone; the caller then ends the loop.
    void Quit();

    // Fixed steps run by the last frame (a hitch is bounded by Time::maximumDeltaTime).
    int lastFixedSteps() const { return lastFixedSteps_; }

private:
    World& world_;
    std::vector<FrameSystem*> systems_;
    double accumulator_ = 0.0;
    int lastFixedSteps_ = 0;
    bool quitSent_ = false;
};

}  // namespace engine
