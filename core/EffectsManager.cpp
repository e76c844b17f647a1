// EffectsManager: confetti lifetime and the text pop-up requests.
#include "core/EffectsManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace drapa {

// Spawns confetti from templates and turns text calls into requests for an installed callback.
// Awake builds the lookup by type that PlayConfetti reads, so it has to run first; a coroutine
// then watches each copy and destroys it. The text methods differ only in the template, colour,
// position and panel flag they hand to Request.
void EffectsManager::Reflect(engine::TypeBuilder<EffectsManager>& b) {
    b.Field("impulseController", &EffectsManager::impulseController)
        .Field("confettis", &EffectsManager::confettis)
        .Field("worldSpaceTextPopUpTemplate", &EffectsManager::worldSpaceTextPopUpTemplate)
        .Field("standardTextPopUpTemplate", &EffectsManager::standardTextPopUpTemplate)
        .Field("bigTextPopUpTemplate", &EffectsManager::bigTextPopUpTemplate);
}

void EffectsManager::Awake() {
    ComponentSingleton<EffectsManager>::Awake();
    // Cleared first so that another Awake rebuilds the map without reporting its own old entries
    // as duplicates.
    confettiTemplateByConfettiType.clear();
    for (const Confetti& c : confettis) {
        // The first entry of a type wins, as a dictionary built in list order would refuse the rest.
        if (confettiTemplateByConfettiType.count(c.confettiType)) {
            engine::Log::Warning("EffectsManager: confetti type listed twice, the first one is used");
            continue;
        }
        confettiTemplateByConfettiType[c.confettiType] = c.template_;
    }
}

engine::GameObject* EffectsManager::PlayConfetti(ConfettiType type) {
    auto it = confettiTemplateByConfettiType.find(type);
    // Null both for a type that is not listed and for a listed one whose template reference is
    // empty.
    engine::GameObject* templ = it == confettiTemplateByConfettiType.end() ? nullptr : it->second.Get();
    if (!templ) {
        engine::Log::Warning("EffectsManager: no confetti template for type " + std::to_string(int(type)));
        return nullptr;
    }
    engine::Camera* camera = engine::Camera::main();
    // The copy becomes a child of the main camera and moves with it; without a camera it gets no
    // parent.
    engine::GameObject* copy = engine::Instantiate(templ, camera ? camera->transform() : nullptr);
    if (copy && gameObject()->activeInHierarchy())
        StartCoroutine(RemoveWhenFinished(engine::Ref<engine::GameObject>(copy)));
    return copy;
}

engine::Routine EffectsManager::RemoveWhenFinished(engine::Ref<engine::GameObject> confetti) {
    // One frame first, so the bursts have been emitted.
    co_await engine::WaitForNextFrame{};
    for (;;) {
        // The copy may be destroyed elsewhere between frames, so the reference is read afresh on
        // each pass.
        engine::GameObject* go = confetti.Get();
        if (!go) co_return;
        bool alive = false;
        // One living system keeps the whole copy. A copy without particle systems counts as
        // finished and goes after the first frame.
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true))
            alive = alive || ps->IsAlive();
        if (!alive) break;
        co_await engine::WaitForNextFrame{};
    }
    engine::Destroy(confetti.Get());
}

void EffectsManager::Request(TextPopUpRequest request) {
    // Tested before the callback, so a missing template is logged even when no pop-up builder is
    // installed; a missing builder is passed over silently.
    if (!request.popUpTemplate) {
        engine::Log::Warning("EffectsManager: no text pop-up template for \"" + request.text + "\"");
        return;
    }
    if (!popUpText) return;
    popUpText(request);
}

void EffectsManager::ShowText(const std::string& text, const glm::vec3& worldPosition) {
    Request({text, std::nullopt, worldPosition, standardTextPopUpTemplate.Get(), true});
}

void EffectsManager::ShowText(const std::string& text, const engine::Color& color,
                              const glm::vec3& worldPosition) {
    Request({text, color, worldPosition, standardTextPopUpTemplate.Get(), true});
}

void EffectsManager::ShowTextInWorldSpace(const std::string& text, const glm::vec3& worldPosition) {
    Request({text, std::nullopt, worldPosition, worldSpaceTextPopUpTemplate.Get(), false});
}

void EffectsManager::ShowBigText(const std::string& text) {
    Request({text, std::nullopt, std::nullopt, bigTextPopUpTemplate.Get(), true});
}

void EffectsManager::ShowBigText(const std::string& text, const engine::Color& color) {
    // Sends the origin as position, where the overload without a colour sends none.
    Request({text, color, glm::vec3(0.0f), bigTextPopUpTemplate.Get(), true});
}

}  // namespace drapa
