// ExitPanel: quit or stay.
#include "game/ui/ExitPanel.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

namespace drapa {

void ExitPanel::Reflect(engine::TypeBuilder<ExitPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Message("SureClick", &ExitPanel::SureClick)
        .Message("CancleClick", &ExitPanel::CancleClick);
}

void ExitPanel::SureClick() {
    engine::Log::Info("drapa: the player quit from the exit dialog");
    engine::Application::Quit();
}

}  // namespace drapa
