// CollisionTrigger: a generic trigger that announces every entry of a collider on one of its layers
// through an event wired in the template (an object and a message name). Depends on UIEvent,
// LayerMask.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/UIEvent.h"

namespace drapa {

class CollisionTrigger : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "CollisionTrigger";
    engine::LayerMask layerMask;
    engine::ui::UIEvent<> OnContactEvent;

    static void Reflect(engine::TypeBuilder<CollisionTrigger>& b) {
        b.Field("layerMask", &CollisionTrigger::layerMask).Field("OnContactEvent", &CollisionTrigger::OnContactEvent);
    }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerEnter(engine::GameObject* other);
};

}  // namespace drapa
