// FinishParticlesBehaviour: the celebration particles.
#include "game/track/FinishParticlesBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/LevelManager.h"
#include "game/track/TrackContext.h"

namespace drapa {

// Plays the particle systems found under this object a moment after a win. OnEnable listens to the
// level manager and OnDisable stops listening, while pending_ keeps the delayed play so that a new
// win or the completion can cancel it.
void FinishParticlesBehaviour::Reflect(engine::TypeBuilder<FinishParticlesBehaviour>& b) {
    b.Field("Delay", &FinishParticlesBehaviour::Delay);
}

void FinishParticlesBehaviour::Awake() {
    thisParticles.clear();
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        thisParticles.emplace_back(ps);
}

void FinishParticlesBehaviour::OnEnable() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    winId_ = lm->OnLevelWin.Add([this] { OnLevelWin(); });
    completeId_ = lm->OnLevelComplete.Add([this] { OnLevelComplete(); });
}

void FinishParticlesBehaviour::OnDisable() {
    // The listeners capture this object, so they are removed while it still exists. The manager
    // may already be gone at teardown; the ids are reset either way.
    if (LevelManager* lm = LevelManager::Instance()) {
        lm->OnLevelWin.Remove(winId_);
        lm->OnLevelComplete.Remove(completeId_);
    }
    winId_ = completeId_ = 0;
}

void FinishParticlesBehaviour::ClearAll() {
    for (const auto& ref : thisParticles)
        if (engine::ParticleSystem* ps = ref.Get()) ps->Stop(true);
}

void FinishParticlesBehaviour::OnLevelWin() {
    ClearAll();
    // A second win during the delay restarts the wait instead of leaving two plays pending.
    StopCoroutine(pending_);
    pending_ = StartCoroutine(ParticlesPlayCoroutine());
}

void FinishParticlesBehaviour::OnLevelComplete() {
    ClearAll();
    StopCoroutine(pending_);
    pending_ = {};
}

engine::Routine FinishParticlesBehaviour::ParticlesPlayCoroutine() {
    co_await engine::WaitForSeconds{Delay};
    // The handles are checked again because a system may have been destroyed during the wait.
    for (const auto& ref : thisParticles)
        if (engine::ParticleSystem* ps = ref.Get()) ps->Play();
    TrackContext::Vibrate("MediumImpact");
}

}  // namespace drapa
