// ExitPanel: quit or stay.
#include "game/ui/ExitPanel.h"

#include "engine/core/Log.h"
#include "platform/OrboManager.h"

namespace drapa {

void ExitPanel::Reflect(engine::TypeBuilder<ExitPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Message("SureClick", &ExitPanel::SureClick)
        .Message("CancleClick", &ExitPanel::CancleClick);
}

void ExitPanel::Awake() {
    // The publisher glue opens and closes the quit dialog (the back key, its vetoes, time stopped).
    OrboManager::SetQuitDialog(gameObject());
}

void ExitPanel::OnEnable() {
    // Shown from outside by activating it: it animates in like any panel.
    if (state() == engine::ui::PanelState::Closed) Open();
}

void ExitPanel::SureClick() {
    engine::Log::Info("drapa: the player quit from the exit dialog");
    OrboManager::QuitGame();
}

void ExitPanel::CancleClick() {
    OrboManager::CloseQuit();
}

}  // namespace drapa
