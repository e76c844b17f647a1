// FinishDestroyBallsBehaviour: the ball sink under a finish: any ball (layer "Player" or "Physical
// Balls") entering it goes back to its pool at once. Depends on SimplePool, TrackContext.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class FinishDestroyBallsBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishDestroyBallsBehaviour";

    static void Reflect(engine::TypeBuilder<FinishDestroyBallsBehaviour>&) {}

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace drapa
