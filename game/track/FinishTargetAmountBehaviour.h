// FinishTargetAmountBehaviour: a target that swallows a set number of balls still in their columns,
// counting down on its label, and pays its reward as one flying diamond when it is full; balls that
// arrive after that bounce off upward. Depends on CoinsManager, FinishPayout, TrackContext.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/render/TextLabel.h"
#include "engine/runtime/Behaviour.h"
#include "engine/runtime/Random.h"

namespace drapa {

class FinishTargetAmountBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishTargetAmountBehaviour";
    static constexpr float BOUNCE_SPEED = 20.0f;

    int targetBallsCount = 10;
    int DiamondsReward = 10;
    engine::Ref<engine::TextLabel> amountTMPRO;
    engine::Ref<engine::GameObject> collectFX;
    int _currentCapturedBallsCount = 0;
    int _playerLayer = -1;

    static void Reflect(engine::TypeBuilder<FinishTargetAmountBehaviour>& b) {
        b.Field("targetBallsCount", &FinishTargetAmountBehaviour::targetBallsCount)
            .Field("DiamondsReward", &FinishTargetAmountBehaviour::DiamondsReward)
            .Field("amountTMPRO", &FinishTargetAmountBehaviour::amountTMPRO)
            .Field("collectFX", &FinishTargetAmountBehaviour::collectFX);
    }

    // What a touching object did: nothing (not a ball on the player layer), counted, or bounced.
    enum class Outcome { Ignored, Captured, Bounced };
    Outcome Capture(engine::GameObject* other);
    bool IsFull() const { return _currentCapturedBallsCount >= targetBallsCount; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Random scatter_{11};
};

}  // namespace drapa
