// SettingsOpeners: what opens the settings popup. The game's button shows only where the A/B
// configuration allows a settings button and shows the popup on a click; the package's opener
// makes the popup from its template when the scene has none. Depends on PopUpSettings, Instantiate,
// PreLoader.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class PopUpSettings;

class GameSettingsButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "GameSettingsButton";

    static void Reflect(engine::TypeBuilder<GameSettingsButton>& b);

    void OnClick();
    void Awake() override;
};

class SettingsButton : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SettingsButton";

    engine::Ref<engine::GameObject> m_SettingsTemplate;

    static void Reflect(engine::TypeBuilder<SettingsButton>& b);

    PopUpSettings* Popup() const;
    void OnClick();
    void Awake() override;

private:
    engine::Ref<engine::Component> m_PopUpSettings;
};

}  // namespace drapa
