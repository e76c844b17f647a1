// OfflineGiftEconomyLink: the start screen's gift questions put to the economy.
#include "game/ui/OfflineGiftEconomyLink.h"

#include "game/meta/OfflinePanel.h"
#include "game/meta/UpgradeManager.h"
#include "game/ui/StartOfferLinks.h"

namespace drapa {

void WireOfflineGiftLinkToEconomy() {
    OfflineGiftLink::CheckOfflineGift = []() -> long long {
        UpgradeManager* manager = UpgradeManager::Instance();
        return manager ? manager->CheckOfflineGift() : 0;
    };
    OfflineGiftLink::ShowPanel = [](long long gift) { OfflinePanel::ShowGift(static_cast<int>(gift)); };
    OfflineGiftLink::HidePanel = [] {
        // A gift not yet collected stays on screen: the run offers it only once.
        OfflinePanel* panel = OfflinePanel::Find();
        if (panel && !panel->HoldsGift()) panel->gameObject()->SetActive(false);
    };
    OfflineGiftLink::IsPanelShown = [] {
        OfflinePanel* panel = OfflinePanel::Find();
        return panel && panel->gameObject()->activeInHierarchy();
    };
}

}  // namespace drapa
