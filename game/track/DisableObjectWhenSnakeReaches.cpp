// DisableObjectWhenSnakeReaches: the arrival notice of a gate pair.
#include "game/track/DisableObjectWhenSnakeReaches.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Forwards the arrival of the drapa's centre to ObjectToDisable as a broadcast message; the
// collider overload unpacks the object and the other one filters by layer.
void DisableObjectWhenSnakeReaches::Reflect(engine::TypeBuilder<DisableObjectWhenSnakeReaches>& b) {
    b.Field("ObjectToDisable", &DisableObjectWhenSnakeReaches::ObjectToDisable);
}

void DisableObjectWhenSnakeReaches::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void DisableObjectWhenSnakeReaches::OnTriggerEnter(engine::GameObject* other) {
    if (!TrackContext::IsOnLayer(other, "PlayerCenter")) return;
    // With no target set, the entry passes without effect.
    if (engine::GameObject* target = ObjectToDisable.Get()) target->BroadcastMessage(kNotice);
}

}  // namespace drapa
