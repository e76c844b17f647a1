// FinishMultiplierInWheelBehaviour: a segment of the wheel finish. A thrown ball that lands in it
// pays its multiplier straight into the diamond total, punches the segment's label, and leaves the
// counting layers so no other segment counts it. Depends on CoinsManager, FinishPayout, tweens.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class FinishMultiplierInWheelBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishMultiplierInWheelBehaviour";

    int multiplierCount = 1;
    engine::Ref<engine::TextLabel> textRepresenter;
    engine::LayerMask ballsLayerMask;

    static void Reflect(engine::TypeBuilder<FinishMultiplierInWheelBehaviour>& b) {
        b.Field("multiplierCount", &FinishMultiplierInWheelBehaviour::multiplierCount)
            .Field("textRepresenter", &FinishMultiplierInWheelBehaviour::textRepresenter)
            .Field("ballsLayerMask", &FinishMultiplierInWheelBehaviour::ballsLayerMask);
    }

    bool Pay(engine::GameObject* other);

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace drapa
