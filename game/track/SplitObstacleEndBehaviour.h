// SplitObstacleEndBehaviour: the end of a split lane: the drapa's centre crossing it brings the two
// parts back together and returns the camera to its normal follow. Depends on DrapaBehaviour,
// DrapaCameraController, TrackContext.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class SplitObstacleEndBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "SplitObstacleEndBehaviour";

    bool isUsed = false;
    engine::Ref<engine::GameObject> PostProcessingEffect;

    static void Reflect(engine::TypeBuilder<SplitObstacleEndBehaviour>& b);

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace drapa
