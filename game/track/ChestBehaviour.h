// ChestBehaviour: a chest at a finish that the drapa opens by touching it (or the template through
// Open()): it shakes, squashes, jumps up turning once, lands with a bounce, throws its lid open and
// pours out its coins, then its diamonds, as flying icons over about a second each. The lid's turn
// is the open animation. Depends on CoinsManager, tweens, ParticleSystem.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class ChestBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "ChestBehaviour";
    // The lid turns this far about its own x axis when the chest opens.
    static constexpr float LID_OPEN_DEGREES = -110.0f;
    // Icons per currency one chest may pour out; a template asking for more is cut to this.
    static constexpr int MAX_ICONS = 500;

    int CoinsToAdd = 20;
    int DiamondsToAdd = 0;
    engine::LayerMask PickupLayerMask;
    // The lid the open animation turns; none: the chest opens without it.
    engine::Ref<engine::Transform> OpenAnimation;
    engine::Ref<engine::ParticleSystem> CoinParticles;
    bool isOpen = false;

    static void Reflect(engine::TypeBuilder<ChestBehaviour>& b) {
        b.Field("CoinsToAdd", &ChestBehaviour::CoinsToAdd)
            .Field("DiamondsToAdd", &ChestBehaviour::DiamondsToAdd)
            .Field("PickupLayerMask", &ChestBehaviour::PickupLayerMask)
            .Field("OpenAnimation", &ChestBehaviour::OpenAnimation);
    }

    void Open();
    // Icons launched so far (coins and diamonds).
    int IconsLaunched() const { return launched_; }

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine AddCoins();
    int launched_ = 0;
};

}  // namespace drapa
