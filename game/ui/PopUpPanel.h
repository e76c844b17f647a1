// PopUpPanel: the panel whose rectangle holds the screen-space text pop-ups. Depends on PimPanel.
#pragma once

#include "engine/ui/PimPanel.h"

namespace drapa {

class PopUpPanel : public engine::ui::PimPanel {
public:
    static constexpr const char* kTypeName = "PopUpPanel";
    static void Reflect(engine::TypeBuilder<PopUpPanel>& b) { b.Base<engine::ui::PimPanel>(); }
};

}  // namespace drapa
