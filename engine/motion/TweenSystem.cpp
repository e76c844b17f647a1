// TweenSystem: the per-frame tick and the current-system link. Depends on TweenRunner, Time and Log.
#include "engine/motion/TweenSystem.h"

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
TweenSystem* g_current = nullptr;
}  // namespace

TweenSystem::TweenSystem() {
    g_current = this;
}

TweenSystem::~TweenSystem() {
    // No fallback to an older system: it may be gone already, and a dangling link is worse than none.
    if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() {
    return g_current;
}

TweenRunner& TweenSystem::CurrentRunner() {
    if (g_current) return g_current->runner_;
    static TweenRunner standby;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Error("Tween requested with no TweenSystem registered; it will not move");
    }
    return standby;
}

void TweenSystem::BeginFrame(float unscaledDeltaTime) {
    // Time has this frame's scaled delta by now (the loop sets it before the systems run).
    runner_.Update(Time::deltaTime(), unscaledDeltaTime);
}

}  // namespace engine
