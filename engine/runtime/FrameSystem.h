// FrameSystem: a server-side system the frame loop drives at fixed points of the frame (physics after
// each FixedUpdate, rendering after LateUpdate, input before everything). Systems are registered with
// the EngineLoop and called in registration order; they never own game objects, they sync with them.
// Depends on nothing.
#pragma once

namespace engine {

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Start of the frame, before any fixed step (input pumping, device polling).
    virtual void BeginFrame(float unscaledDeltaTime) {}
    // After every FixedUpdate pass: step the simulation by `fixedDeltaTime` and deliver its events.
    virtual void FixedStep(float fixedDeltaTime) {}
    // After LateUpdate: draw the frame (null renderers do nothing).
    virtual void Render() {}
    // After end-of-frame routines and deferred destroys.
    virtual void EndFrame() {}
};

}  // namespace engine
