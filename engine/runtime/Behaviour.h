// Behaviour: the base of game components that run routines. Routines stop when the object leaves
// the active hierarchy or the component is destroyed; disabling the component alone keeps them.
// Depends on Component and RoutineScheduler.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/runtime/RoutineScheduler.h"

namespace engine {

class Behaviour : public Component {
public:
    // Starts a routine owned by this component; refused (logged) while the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();
    // Calls `fn` after `seconds` of game time, unless the component stops first.
    Coroutine Invoke(std::function<void()> fn, float seconds);

protected:
    void StopOwnedWork() override { StopAllCoroutines(); }
};

}  // namespace engine
