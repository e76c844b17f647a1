// FinishDestroyBallsBehaviour: the ball sink.
#include "game/track/FinishDestroyBallsBehaviour.h"

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/track/TrackContext.h"

namespace drapa {

void FinishDestroyBallsBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void FinishDestroyBallsBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    // A solid sink (a floor the balls land on) takes them the same way.
    OnTriggerEnter(collision.gameObject);
}

void FinishDestroyBallsBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (!other || !other->activeInHierarchy()) return;
    if (TrackContext::IsOnLayer(other, "Player") || TrackContext::IsOnLayer(other, "Physical Balls"))
        SimplePool::Despawn(other);
}

}  // namespace drapa
