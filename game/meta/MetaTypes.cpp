// MetaTypes: registration of the economy components.
#include "game/meta/MetaTypes.h"

#include "engine/core/Reflection.h"
#include "game/meta/CoinBehaviour.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/CoinsPanel.h"
#include "game/meta/DiamondBehaviour.h"
#include "game/player/PlayerServices.h"

namespace drapa {

void RegisterMetaTypes() {
    engine::RegisterType<CoinsManager>();
    engine::RegisterType<CoinsPanel>();
    engine::RegisterType<CoinBehaviour>();
    engine::RegisterType<DiamondBehaviour>();
}

void InstallMetaServices() {
    // A ball that reaches a bonus level's finish pays one flying diamond.
    PlayerServices::addDiamondAnimated = [](int amount, const glm::vec3& from) {
        if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamondAnimated(from, amount);
    };
}

}  // namespace drapa
