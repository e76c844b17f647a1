// SplitObstacleEndBehaviour: rejoining the drapa after a split lane.
#include "game/track/SplitObstacleEndBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaCameraController.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Ends the split when an object on the PlayerCenter layer enters, once per trigger. The effect is
// switched off even if there is no drapa; otherwise the camera drops its forced field of view and
// slowed follow, and ReturnSplit rejoins the columns.
void SplitObstacleEndBehaviour::Reflect(engine::TypeBuilder<SplitObstacleEndBehaviour>& b) {
    b.Field("PostProcessingEffect", &SplitObstacleEndBehaviour::PostProcessingEffect);
}

void SplitObstacleEndBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void SplitObstacleEndBehaviour::OnTriggerEnter(engine::GameObject* other) {
    // The layer is tested before isUsed is set, so other contacts do not spend the single use.
    if (isUsed || !TrackContext::IsOnLayer(other, "PlayerCenter")) return;
    isUsed = true;
    if (engine::GameObject* fx = PostProcessingEffect.Get()) fx->SetActive(false);
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    // The camera is optional; ReturnSplit below runs with or without it.
    if (DrapaCameraController* camera = drapa->drapaCamera.Get()) {
        camera->StopForcedFOV();
        camera->ReturnFollow();
    }
    drapa->ReturnSplit();
}

}  // namespace drapa
