// HudTypes: registration of the HUD components.
#include "game/ui/HudTypes.h"

#include "engine/core/Reflection.h"
#include "game/ui/FillProgressSlider.h"
#include "game/ui/FloatTextItem.h"
#include "game/ui/LevelProgressPanel.h"
#include "game/ui/PopUpManager.h"
#include "game/ui/PopUpPanel.h"
#include "game/ui/ScoreManager.h"
#include "game/ui/ScorePanel.h"
#include "game/ui/StageProgressSlider.h"
#include "game/ui/TextPopUp.h"
#include "game/ui/UIFloatText.h"

namespace drapa {

// Registers the HUD components with the reflection registry so content files can name them; it
// creates none of them.
void RegisterHudTypes() {
    engine::RegisterType<ScoreManager>();
    engine::RegisterType<ScorePanel>();
    engine::RegisterType<LevelProgressPanel>();
    // ProgressSlider, the base class, is not registered here; its label fields reach this type
    // through the Base call in FillProgressSlider::Reflect.
    engine::RegisterType<FillProgressSlider>();
    engine::RegisterType<StageProgressSlider>();
    engine::RegisterType<TextPopUp>();
    engine::RegisterType<PopUpManager>();
    engine::RegisterType<PopUpPanel>();
    engine::RegisterType<UIFloatText>();
    engine::RegisterType<FloatTextItem>();
}

}  // namespace drapa
