// ExitPanel: the quit confirmation: sure quits the application, cancel closes the panel.
// Depends on PimPanel and Application.
#pragma once

#include "engine/ui/PimPanel.h"

namespace drapa {

class ExitPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "ExitPanel";

    static void Reflect(engine::TypeBuilder<ExitPanel>& b);

    void SureClick();
    void CancleClick() { Close(); }
};

}  // namespace drapa
