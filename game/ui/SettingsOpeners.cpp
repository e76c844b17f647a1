// SettingsOpeners: the settings buttons.
#include "game/ui/SettingsOpeners.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "game/ui/PopUpSettings.h"
#include "platform/PreLoader.h"

namespace drapa {

// Gives two ways to open the settings popup. GameSettingsButton looks up the PopUpSettings
// instance at each click, while SettingsButton settles on a popup in Awake, either the existing
// one or one inside a copy of its template, and uses that from then on.
void GameSettingsButton::Reflect(engine::TypeBuilder<GameSettingsButton>& b) {
    b.Message("OnClick", &GameSettingsButton::OnClick);
}

void GameSettingsButton::Awake() {
    gameObject()->SetActive(PreLoader::AbTestConfig.ShowSettingsButton);
}

void GameSettingsButton::OnClick() {
    if (PopUpSettings* popup = PopUpSettings::Instance()) popup->Show(__FILE__);
}

void SettingsButton::Reflect(engine::TypeBuilder<SettingsButton>& b) {
    b.Field("m_SettingsTemplate", &SettingsButton::m_SettingsTemplate).Message("OnClick", &SettingsButton::OnClick);
}

void SettingsButton::Awake() {
    if (PopUpSettings* existing = PopUpSettings::Instance()) {
        m_PopUpSettings = existing;
        return;
    }
    engine::GameObject* tmpl = m_SettingsTemplate.Get();
    if (!tmpl) return;
    engine::GameObject* copy = engine::Instantiate(tmpl);
    // The search covers children and includes inactive ones, so a popup that starts hidden is
    // still found. If the copy has none, the reference stays empty and a click does nothing.
    if (PopUpSettings* popup = copy->GetComponentInChildren<PopUpSettings>(true)) m_PopUpSettings = popup;
}

PopUpSettings* SettingsButton::Popup() const {
    // The header only forward declares PopUpSettings, so the field is a Ref to Component; the cast
    // holds because Awake stores nothing but a PopUpSettings there.
    return static_cast<PopUpSettings*>(m_PopUpSettings.Get());
}

void SettingsButton::OnClick() {
    if (PopUpSettings* popup = Popup()) popup->Show(__FILE__);
}

}  // namespace drapa
