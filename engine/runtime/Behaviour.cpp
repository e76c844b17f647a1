// Behaviour: routine ownership.
#include "engine/runtime/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Registers the routine with the shared scheduler under this component as owner, which is how
// StopAllCoroutines later finds it. Invoke comes through here too, so the same checks cover
// delayed calls. A refused start returns a default Coroutine and the routine never reaches the
// scheduler.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || isDestroyed()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (gameObject() ? gameObject()->name() : std::string("?")) + "' is inactive");
        return {};
    }
    return RoutineScheduler::Instance().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine coroutine) {
    RoutineScheduler::Instance().Stop(coroutine);
}

void Behaviour::StopAllCoroutines() {
    RoutineScheduler::Instance().StopAll(this);
}

namespace {
// Both parameters are by value so they live in the coroutine frame; a reference would dangle once
// Invoke returns.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
    co_await WaitForSeconds{seconds};
    fn();
}
}  // namespace

Coroutine Behaviour::Invoke(std::function<void()> fn, float seconds) {
    return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace engine
