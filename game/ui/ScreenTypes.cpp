// ScreenTypes: registration of the screen components.
#include "game/ui/ScreenTypes.h"

#include "engine/core/Reflection.h"
#include "game/ui/AddBallsRV.h"
#include "game/ui/ExitPanel.h"
#include "game/ui/LosePanel.h"
#include "game/ui/OrboExtraBallPanel.h"
#include "game/ui/OrboFreeSkinPanel.h"
#include "game/ui/PlayingPanel.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/ScreenBackKey.h"
#include "game/ui/SettingsHandlers.h"
#include "game/ui/SettingsList.h"
#include "game/ui/SettingsOpeners.h"
#include "game/ui/SettingsTheme.h"
#include "game/ui/StartOfferLinks.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UIParent.h"
#include "game/ui/WinPanel.h"

namespace drapa {

// Registers the screen components with the engine in one call, then does two pieces of set-up that
// are not types: the resets for the start offer links and the hook for the back key.
void RegisterScreenTypes() {
    engine::RegisterType<UIParent>();
    engine::RegisterType<StartPanel>();
    engine::RegisterType<PlayingPanel>();
    engine::RegisterType<WinPanel>();
    engine::RegisterType<LosePanel>();
    engine::RegisterType<ExitPanel>();
    engine::RegisterType<PopUpSettings>();
    // The shared bases SettingsHandler, ButtonHandler and ToggleHandler are not registered here;
    // their fields reach these rows through the Base call in each Reflect.
    engine::RegisterType<CloseSettingsButton>();
    engine::RegisterType<WithdrawConsentButton>();
    engine::RegisterType<SoundToggle>();
    engine::RegisterType<HapticToggle>();
    engine::RegisterType<ListElement>();
    engine::RegisterType<SettingsList>();
    // SettingsColor itself is abstract, since Pick has no body there, so its two concrete kinds
    // are registered instead.
    engine::RegisterType<MainSettingsColor>();
    engine::RegisterType<SecondarySettingsColor>();
    engine::RegisterType<GameSettingsButton>();
    engine::RegisterType<SettingsButton>();
    engine::RegisterType<OrboExtraBallPanel>();
    engine::RegisterType<OrboFreeSkinPanel>();
    engine::RegisterType<AddBallsRV>();
    RegisterStartOfferLinkResets();
    // Points OrboManager::backKeyTaken at TakeBackKey.
    InstallScreenBackKey();
}

}  // namespace drapa
