// FinishTriggerBehaviour: a finish line. The first collider in its mask to cross it marks the finish
// reached; when that collider is part of a column head it can also stop the drapa and take its balls;
// then it raises the template-wired OnFinishReached. Depends on DrapaBehaviour, HeadBehaviour,
// TrackContext, UIEvent (template-bound calls), LayerMask.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/UIEvent.h"
#include "game/player/DrapaBehaviour.h"

namespace drapa {

class FinishTriggerBehaviour : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "FinishTriggerBehaviour";

    bool stopSnakeAndGetBalls = true;
    engine::LayerMask layerMask;
    engine::ui::UIEvent<> OnFinishReached;
    // The balls taken, one list per former column, for the listeners.
    std::vector<BallList> balls;
    bool isFinishReached = false;

    static void Reflect(engine::TypeBuilder<FinishTriggerBehaviour>& b);

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace drapa
