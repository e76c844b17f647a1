// CoinBehaviour: a coin on the road. It spins about the world's up axis and, the first time a
// collider in its pickup mask touches it, flies one coin to the currency bar and goes.
// Depends on CoinsManager, RoadPickup.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class CoinBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "CoinBehaviour";
    static constexpr float SPIN_DEGREES_PER_SECOND = 150.0f;

    engine::Ref<engine::ParticleSystem> Particles;
    engine::LayerMask PickupLayerMask;

    static void Reflect(engine::TypeBuilder<CoinBehaviour>& b) {
        b.Field("Particles", &CoinBehaviour::Particles).Field("PickupLayerMask", &CoinBehaviour::PickupLayerMask);
    }

    // Collects the coin when `other` is in the pickup mask; false otherwise.
    bool Collect(engine::GameObject* other);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool collected_ = false;
};

}  // namespace drapa
