// MetaTypes: registration of the economy components.
#include "game/meta/MetaTypes.h"

#include "engine/core/Reflection.h"
#include "game/meta/CoinBehaviour.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/CoinsPanel.h"
#include "game/meta/DiamondBehaviour.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/UpgradeButtonsPanel.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/UpgradeObj.h"
#include "game/player/PlayerServices.h"

namespace drapa {

void RegisterMetaTypes() {
    engine::RegisterType<CoinsManager>();
    engine::RegisterType<CoinsPanel>();
    engine::RegisterType<CoinBehaviour>();
    engine::RegisterType<DiamondBehaviour>();
    engine::RegisterType<UpgradeManager>();
    engine::RegisterType<UpgradeObj>();
    engine::RegisterType<OfflinePanel>();
    engine::RegisterType<UpgradeButtonsPanel>();
}

void InstallMetaServices() {
    // A ball that reaches a bonus level's finish pays one flying diamond.
    PlayerServices::addDiamondAnimated = [](int amount, const glm::vec3& from) {
        if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamondAnimated(from, amount);
    };
    // The drapa starts with (ball upgrade level - 1) balls more.
    PlayerServices::ballUpgradeLevel = [] {
        UpgradeManager* upgrades = UpgradeManager::Instance();
        return upgrades ? upgrades->ballLv() : 1;
    };
}

}  // namespace drapa
