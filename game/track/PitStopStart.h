// PitStopStart and PitStopEnd: the entry and the end mark of a pit-stop lane. A column head touching
// the entry (once) takes the drapa onto the lane's path: after an interstitial or a rewarded video
// when the A/B settings ask for one and it is ready (a skipped video keeps the drapa on the road),
// at once otherwise. The ads go through PitStopAds. Depends on DrapaBehaviour, DrapaForcedFollower,
// PitStopAds, PreLoader.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class SplinePath;
}

namespace drapa {

class PitStopStart : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "PitStopStart";

    engine::Ref<engine::SplinePath> _splineComputer;
    bool isUsed = false;
    engine::Ref<engine::GameObject> StartVisuals;
    engine::Ref<engine::GameObject> VideoVisuals;

    static void Reflect(engine::TypeBuilder<PitStopStart>& b);

    void StartPitStop();

    // Engine hooks.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::GameObject* other);
};

class PitStopEnd : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PitStopEnd";
    static void Reflect(engine::TypeBuilder<PitStopEnd>&) {}
};

}  // namespace drapa
