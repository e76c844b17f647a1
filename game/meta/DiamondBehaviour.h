// DiamondBehaviour: a diamond on the road. The first collider in its pickup mask to touch it flies
// one diamond into the level's diamonds, with a gem sound; it pays once however many balls touch
// it in the same frame. Depends on CoinsManager, RoadPickup.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class DiamondBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "DiamondBehaviour";

    engine::Ref<engine::ParticleSystem> Particles;
    engine::LayerMask PickupLayerMask;
    bool IsUsed = false;

    static void Reflect(engine::TypeBuilder<DiamondBehaviour>& b) {
        b.Field("Particles", &DiamondBehaviour::Particles)
            .Field("PickupLayerMask", &DiamondBehaviour::PickupLayerMask)
            .Field("IsUsed", &DiamondBehaviour::IsUsed);
    }

    bool Collect(engine::GameObject* other);

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace drapa
