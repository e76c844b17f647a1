// FinishTriggerBehaviour: the finish line.
#include "game/track/FinishTriggerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/HeadBehaviour.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Reacts to the first object in the mask and ignores later ones. If that object belongs to a head,
// the drapa's balls are stored here before the event is raised, so its listeners find them ready.
void FinishTriggerBehaviour::Reflect(engine::TypeBuilder<FinishTriggerBehaviour>& b) {
    b.Field("stopSnakeAndGetBalls", &FinishTriggerBehaviour::stopSnakeAndGetBalls)
        .Field("layerMask", &FinishTriggerBehaviour::layerMask)
        .Field("OnFinishReached", &FinishTriggerBehaviour::OnFinishReached);
}

void FinishTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void FinishTriggerBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (isFinishReached || !other || !layerMask.Contains(other->layer())) return;
    // Set before the event, so a contact made while the listeners run cannot start the finish
    // again.
    isFinishReached = true;
    const bool isHead = other->GetComponentInParent<HeadBehaviour>() != nullptr;
    // Another object in the mask still raises the event, but balls stays empty.
    if (isHead && stopSnakeAndGetBalls)
        if (DrapaBehaviour* drapa = TrackContext::CurrentDrapa()) balls = drapa->OnFinishReachedGetAllBalls();
    OnFinishReached.Invoke("FinishTriggerBehaviour.OnFinishReached");
}

}  // namespace drapa
