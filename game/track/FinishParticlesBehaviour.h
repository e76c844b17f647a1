// FinishParticlesBehaviour: the celebration of a finish: on a win its particle systems are cleared
// and, after Delay, played with a medium haptic; at completion they are cleared and a pending play
// is dropped. Depends on LevelManager, ParticleSystem, TrackContext.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace drapa {

class FinishParticlesBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FinishParticlesBehaviour";

    float Delay = 0.5f;
    std::vector<engine::Ref<engine::ParticleSystem>> thisParticles;

    static void Reflect(engine::TypeBuilder<FinishParticlesBehaviour>& b);

    void OnLevelWin();
    void OnLevelComplete();

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ParticlesPlayCoroutine();
    void ClearAll();

    engine::Coroutine pending_;
    engine::ListenerId winId_ = 0, completeId_ = 0;
};

}  // namespace drapa
