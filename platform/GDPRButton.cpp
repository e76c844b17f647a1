// GDPRButton and DisableForChina: the facade decides.
#include "platform/GDPRButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Brask.h"
#include "platform/PreLoader.h"

namespace drapa {

// A button's visibility is settled once, when the consent answer arrives: it shows if consent
// applies and ShowSettingsButton is off at that moment, and an answer that finds the button
// already destroyed changes nothing.
void GDPRButton::Awake() {
    engine::Ref<GDPRButton> self(this);
    Brask::RequestGdprApplicability([self](bool applies) {
        if (GDPRButton* b = self.Get())
            b->gameObject()->SetActive(applies && !PreLoader::AbTestConfig.ShowSettingsButton);
    });
}

void GDPRButton::OnClick() {
    Brask::ShowGDPRSettings([] { Brask::ShowCrossPromo(); });
}

void DisableForChina::Awake() {
    if (Brask::IsChinaApp()) engine::Destroy(gameObject());
}

}  // namespace drapa
