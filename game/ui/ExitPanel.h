// ExitPanel: the quit confirmation, the publisher glue's quit dialog: the back key opens it (time
// stands still meanwhile); sure quits the application, cancel closes it and lets time run again.
// Depends on PimPanel and OrboManager.
#pragma once

#include "engine/ui/PimPanel.h"

namespace drapa {

class ExitPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "ExitPanel";

    static void Reflect(engine::TypeBuilder<ExitPanel>& b);

    void SureClick();
    void CancleClick();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace drapa
