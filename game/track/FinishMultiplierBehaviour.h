// FinishMultiplierBehaviour: a slot or hole of a finish with a multiplier. Every ball that falls in
// (still in a column or loose) pays once: one flying diamond worth the multiplier into the level's
// diamonds, and multiplier - 1 coins at once. Depends on CoinsManager, FinishPayout, TextLabel.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class FinishMultiplierBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishMultiplierBehaviour";

    int multiplierCount = 1;
    engine::Ref<engine::TextLabel> textRepresenter;

    static void Reflect(engine::TypeBuilder<FinishMultiplierBehaviour>& b) {
        b.Field("multiplierCount", &FinishMultiplierBehaviour::multiplierCount)
            .Field("textRepresenter", &FinishMultiplierBehaviour::textRepresenter);
    }

    // Pays for the ball a touching object belongs to; false when it is not a ball in play.
    bool Pay(engine::GameObject* other);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace drapa
