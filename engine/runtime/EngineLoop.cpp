// EngineLoop: the frame order and the clocks.
#include "engine/runtime/EngineLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine {

// The clocks and the routine scheduler are shared by the whole process, not held by the loop, so a
// new loop clears what an earlier one left. Creating a second loop while one is alive would wipe
// the first one's routines and time.
EngineLoop::EngineLoop(World& world) : world_(world) {
    Time::Reset();
    RoutineScheduler::Instance().Clear();
}

EngineLoop::~EngineLoop() {
    RoutineScheduler::Instance().Clear();
}

// Null and repeated registrations are ignored, so a system is called once per phase. Frame
// iterates this vector directly: adding or removing a system from inside one of its callbacks
// would invalidate that iteration.
void EngineLoop::AddSystem(FrameSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void EngineLoop::RemoveSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void EngineLoop::Frame(float realDelta) {
    // A NaN would stay in the running sums for good, and a negative value would turn the clocks
    // back. Such a frame still runs, with zero length.
    if (!std::isfinite(realDelta) || realDelta < 0.0f) realDelta = 0.0f;
    Time::State& t = Time::Mutable();
    t.frameCount += 1;
    t.realtime += realDelta;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s hitch
    // advances game time by 0.2 s, while the unscaled clocks take the full 0.5 s.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    for (FrameSystem* s : systems_)
        s->BeginFrame(realDelta);
    SceneManager::Tick();
    world_.RunStarts();

    // Fixed steps catch up with game time; frozen time (scale 0) runs none.
    accumulator_ += t.deltaTime;
    lastFixedSteps_ = 0;
    const double step = t.fixedDeltaTime;
    // Half a microsecond of slack so 0.02 s frames with a 0.02 s step give one step each.
    while (accumulator_ + 5e-7 >= step) {
        // The remainder carries over: with a 0.02 s step, 0.05 s of game time runs two steps and
        // leaves 0.01 s for the next frame.
        accumulator_ -= step;
        ++lastFixedSteps_;
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        t.fixedStepCount += 1;
        world_.RunFixedUpdate();
        for (FrameSystem* s : systems_)
            s->FixedStep(t.fixedDeltaTime);
        RoutineScheduler::Instance().Tick(RoutinePhase::FixedStep);
        t.inFixedStep = false;
        world_.RunStarts();
    }
    // The slack may let a step run slightly early and leave a tiny negative remainder, which is
    // dropped here.
    if (accumulator_ < 0) accumulator_ = 0;

    world_.RunUpdate();
    RoutineScheduler::Instance().Tick(RoutinePhase::Update);
    world_.RunLateUpdate();
    for (FrameSystem* s : systems_)
        s->Render();
    RoutineScheduler::Instance().Tick(RoutinePhase::EndOfFrame);
    world_.FlushDestroys();
    for (FrameSystem* s : systems_)
        s->EndFrame();
}

void EngineLoop::RunFrames(int count, float realDelta) {
    for (int i = 0; i < count; ++i)
        Frame(realDelta);
}

void EngineLoop::SetPaused(bool paused) {
    if (Application::isPaused() == paused) return;
    // The state changes before the components are told, so a handler that asks Application sees
    // the new value.
    Application::SetPaused(paused);
    world_.SendApplicationPause(paused);
}

void EngineLoop::SetFocused(bool focused) {
    if (Application::isFocused() == focused) return;
    Application::SetFocused(focused);
    world_.SendApplicationFocus(focused);
}

void EngineLoop::Quit() {
    if (quitSent_) return;
    quitSent_ = true;
    world_.SendApplicationQuit();
}

}  // namespace engine
