// EffectsManager: the framework's visual effects service: camera shake impulses, confetti bursts
// by type, and text pop-ups (screen-space at a world point, in the world, or big in the middle).
// The pop-ups themselves belong to the HUD above the shared services, which installs the one call
// that builds them; without it text effects are skipped. Depends on ComponentSingleton,
// CameraImpulseController, Instantiate, ParticleSystem, Camera.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/CameraImpulseController.h"
#include "core/ComponentSingleton.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Routine.h"

namespace drapa {

enum class ConfettiType { Confetti_1 = 0, Confetti_2 = 1, Confetti_3 = 2, Confetti_4 = 3 };

struct Confetti {
    ConfettiType confettiType = ConfettiType::Confetti_1;
    engine::Ref<engine::GameObject> template_;

    ConfettiType GetConfettiType() const { return confettiType; }
    engine::GameObject* Template() const { return template_.Get(); }

    static void Reflect(engine::TypeBuilder<Confetti>& b) {
        b.Field("confettiType", &Confetti::confettiType).Field("template", &Confetti::template_);
    }
};

// One text pop-up as the effects service asks the HUD for it.
struct TextPopUpRequest {
    std::string text;
    std::optional<engine::Color> color;           // none: the template's own
    std::optional<glm::vec3> worldPosition;       // none: copied without positioning
    engine::GameObject* popUpTemplate = nullptr;  // a text pop-up template
    bool inPanel = true;                          // false: a world-space pop-up, no container
};

class EffectsManager : public ComponentSingleton<EffectsManager> {
public:
    static constexpr const char* kTypeName = "EffectsManager";

    CameraImpulseController impulseController;
    std::vector<Confetti> confettis;
    engine::Ref<engine::GameObject> worldSpaceTextPopUpTemplate;
    engine::Ref<engine::GameObject> standardTextPopUpTemplate;
    engine::Ref<engine::GameObject> bigTextPopUpTemplate;

    // Installed by the HUD's pop-up manager.
    static inline std::function<void(const TextPopUpRequest&)> popUpText;

    static void Reflect(engine::TypeBuilder<EffectsManager>& b);

    void CameraShake(CameraImpulseController::ImpulseType impulseType) {
        impulseController.CameraShake(impulseType);
    }
    // A copy of the template registered for that type (placed relative to the main camera, so it
    // bursts in view wherever the level is); removed once its particles are gone.
    engine::GameObject* PlayConfetti(ConfettiType type);
    void ShowText(const std::string& text, const glm::vec3& worldPosition);
    void ShowText(const std::string& text, const engine::Color& color, const glm::vec3& worldPosition);
    void ShowTextInWorldSpace(const std::string& text, const glm::vec3& worldPosition);
    void ShowBigText(const std::string& text);
    void ShowBigText(const std::string& text, const engine::Color& color);

    void Awake() override;

private:
    void Request(TextPopUpRequest request);
    engine::Routine RemoveWhenFinished(engine::Ref<engine::GameObject> confetti);

    std::map<ConfettiType, engine::Ref<engine::GameObject>> confettiTemplateByConfettiType;
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::ConfettiType> {
    static constexpr bool kDefined = true;
    using C = drapa::ConfettiType;
    static constexpr std::pair<C, const char*> kValues[] = {{C::Confetti_1, "Confetti_1"},
                                                            {C::Confetti_2, "Confetti_2"},
                                                            {C::Confetti_3, "Confetti_3"},
                                                            {C::Confetti_4, "Confetti_4"}};
};
