// CollisionTrigger: entries on the mask raise the event.
#include "game/track/CollisionTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace drapa {

void CollisionTrigger::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void CollisionTrigger::OnTriggerEnter(engine::GameObject* other) {
    if (other && layerMask.Contains(other->layer())) OnContactEvent.Invoke("CollisionTrigger.OnContactEvent");
}

}  // namespace drapa
