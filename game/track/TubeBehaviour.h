// TubeBehaviour: the glass tube. The first drapa ball that touches its entry starts the trip: the
// drapa is carried along the tube's path (columns bunched, heads kinematic) for a time set by the
// path's length and the drapa's speed, then handed back to steering. Depends on DrapaBehaviour,
// SplinePath, Rigidbody.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class SplinePath;
}

namespace drapa {

class TubeBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TubeBehaviour";
    static constexpr float kBunchedRadius = 0.1f;

    bool _isTriggered = false;
    engine::Ref<engine::SplinePath> travelSpline;
    float DurationMultiplier = 0.5f;

    static void Reflect(engine::TypeBuilder<TubeBehaviour>& b);

    void ActivateTube();
    // Seconds a trip along a path of `length` takes at `speed`.
    float TravelDuration(float length, float speed) const;
    bool IsTravelling() const { return travelling_; }

private:
    engine::Routine _TravelInTubeCoroutine();
    bool travelling_ = false;
};

}  // namespace drapa
