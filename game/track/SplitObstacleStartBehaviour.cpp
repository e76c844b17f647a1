// SplitObstacleStartBehaviour: dividing the drapa at a split lane.
#include "game/track/SplitObstacleStartBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaCameraController.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Divides the drapa's columns in two when an object on the PlayerCenter layer enters, once per
// trigger. The contact changes the camera, shows the effect and calls CalculateSplit, which counts
// the left-hand columns with SplitIndex and hands that number to the drapa after pausing its
// control.
void SplitObstacleStartBehaviour::Reflect(engine::TypeBuilder<SplitObstacleStartBehaviour>& b) {
    b.Field("PostProcessEffect", &SplitObstacleStartBehaviour::PostProcessEffect);
}

void SplitObstacleStartBehaviour::Start() {
    StartCoroutine(HideEffectAfterAFrame());
}

engine::Routine SplitObstacleStartBehaviour::HideEffectAfterAFrame() {
    co_await engine::WaitForNextFrame{};
    if (engine::GameObject* fx = PostProcessEffect.Get()) fx->SetActive(false);
}

int SplitObstacleStartBehaviour::SplitIndex(float p, float r, int n, float w) {
    int split = 0;
    for (int i = 0; i < n; ++i) {
        // Slots are 2r apart and the row is centred on p * w. With p = 0, r = 0.5 and n = 4 they
        // lie at -1.5, -0.5, 0.5 and 1.5, so the split is 2. A slot exactly at p counts as left,
        // and n = 0 gives 0.
        const float x = 2.0f * r * float(i) + r + p * w - r * float(n);
        if (x <= p) ++split;
    }
    return split;
}

void SplitObstacleStartBehaviour::CalculateSplit() {
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (!drapa) return;
    const int n = int(drapa->LiveColumns().size());
    const int split = SplitIndex(drapa->DrapaRoadPosition(), drapa->SnakeRadius, n, drapa->RoadWidth());
    drapa->PauseControl();
    drapa->SplitControl(split);
}

void SplitObstacleStartBehaviour::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnter(other.gameObject());
}

void SplitObstacleStartBehaviour::OnTriggerEnter(engine::GameObject* other) {
    if (isUsed || !TrackContext::IsOnLayer(other, "PlayerCenter")) return;
    // Spent even when there is no drapa; the camera and the split are then skipped, but the effect
    // still shows.
    isUsed = true;
    DrapaBehaviour* drapa = TrackContext::CurrentDrapa();
    if (DrapaCameraController* camera = drapa ? drapa->drapaCamera.Get() : nullptr) {
        camera->ForceFOV(kSplitFieldOfView);
        camera->SlowDownFollow();
    }
    if (engine::GameObject* fx = PostProcessEffect.Get()) fx->SetActive(true);
    CalculateSplit();
}

}  // namespace drapa
