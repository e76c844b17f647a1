// PickupBallBehaviour: a loose ball on the road that joins the drapa once, when a head or ball first
// touches it. Depends on DrapaBehaviour.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class PickupBallBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "PickupBallBehaviour";

    bool isUsed = false;
    engine::Ref<engine::GameObject> EntryForBonusLevel;
    engine::Ref<engine::GameObject> Mesh;  // its own look, hidden in bonus levels

    static void Reflect(engine::TypeBuilder<PickupBallBehaviour>& b);

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;

    // Engine hooks.
    void Start() override;
};

}  // namespace drapa
