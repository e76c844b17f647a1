// DisableObjectWhenSnakeReaches: a trigger that tells a target subtree the drapa has arrived: every
// "PlayerCenter" entry broadcasts "OnSnakeReached" to the target and its descendants (the receivers,
// not this component, decide what to hide). Depends on TrackContext and the contact interface.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class DisableObjectWhenSnakeReaches : public engine::Behaviour, public engine::ContactReceiver {
public:
    static constexpr const char* kTypeName = "DisableObjectWhenSnakeReaches";
    static constexpr const char* kNotice = "OnSnakeReached";

    engine::Ref<engine::GameObject> ObjectToDisable;

    static void Reflect(engine::TypeBuilder<DisableObjectWhenSnakeReaches>& b);

    void OnTriggerEnter(engine::GameObject* other);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace drapa
