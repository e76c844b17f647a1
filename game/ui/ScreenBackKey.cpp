// ScreenBackKey: the back key, top layer first.
#include "game/ui/ScreenBackKey.h"

#include "engine/core/World.h"
#include "engine/ui/PanelManager.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/ShopItemProgression.h"
#include "game/meta/ShopVisual.h"
#include "game/ui/LosePanel.h"
#include "game/ui/OrboExtraBallPanel.h"
#include "game/ui/OrboFreeSkinPanel.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartPanel.h"
#include "game/ui/WinPanel.h"
#include "platform/OrboManager.h"

namespace drapa {

namespace {
// An open offer takes the key; it closes only where its own decline button would.
template <class Offer>
bool CloseOffer(const engine::Ref<engine::GameObject>& popup) {
    engine::GameObject* go = popup.Get();
    if (!go || !go->activeInHierarchy()) return false;
    if (Offer* offer = go->GetComponent<Offer>(); offer && IsShown(offer->giveUpBtn)) offer->ClosePanel();
    return true;
}
}  // namespace

bool TakeBackKey() {
    if (OrboManager::showQuitGame) {
        OrboManager::CloseQuit();
        return true;
    }
    if (PopUpSettings* settings = PopUpSettings::Instance(); settings && settings->IsVisible()) {
        settings->Hide();
        return true;
    }
    // The shop covers the start screen: the key closes the shop first, as its back button does.
    if (ShopVisual* shop = engine::FindObjectOfType<ShopVisual>(); shop && shop->IsShown()) {
        shop->Hide();
        return true;
    }
    // The skin progress bar after a win leaves as its continue button does, once that shows.
    if (auto* bar = engine::ui::PanelManager::GetPanel<ShopItemProgression>(); bar && bar->IsOpen()) {
        if (IsShown(bar->ContinueButton)) bar->ContinueClick();
        return true;
    }
    // The offline gift leaves as its plain collect button does, once that shows: the gift is
    // offered once a run, so leaving must not lose it.
    if (OfflinePanel* gift = OfflinePanel::Find(); gift && gift->gameObject()->activeInHierarchy()) {
        if (IsShown(gift->norBtn)) gift->OnNorClick();
        return true;
    }
    if (StartPanel* start = engine::ui::PanelManager::GetPanel<StartPanel>(); start && start->IsOpen()) {
        if (CloseOffer<OrboExtraBallPanel>(start->extraBallPanel)) return true;
        if (CloseOffer<OrboFreeSkinPanel>(start->freeSkinPanel)) return true;
    }
    if (WinPanel* win = engine::ui::PanelManager::GetPanel<WinPanel>(); win && win->IsOpen()) {
        if (IsShown(win->continueBtn)) win->OnCloseClick();
        return true;
    }
    if (LosePanel* lose = engine::ui::PanelManager::GetPanel<LosePanel>(); lose && lose->IsOpen()) {
        lose->OnCloseClick();
        return true;
    }
    return false;
}

void InstallScreenBackKey() {
    OrboManager::backKeyTaken = &TakeBackKey;
}

}  // namespace drapa
