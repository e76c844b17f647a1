// MetaTypes: registration of the economy, shop and skin components.
#include "game/meta/MetaTypes.h"

#include "engine/core/Reflection.h"
#include "game/meta/CoinBehaviour.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/CoinsPanel.h"
#include "game/meta/DiamondBehaviour.h"
#include "game/meta/CategoryButton.h"
#include "game/meta/CategoryVisual.h"
#include "game/meta/DynamicGridLayout.h"
#include "game/meta/ItemVisual.h"
#include "game/meta/PageVisual.h"
#include "game/meta/RotateObject.h"
#include "game/meta/ScrollRectSwipe.h"
#include "game/meta/ShopButton.h"
#include "game/meta/ShopDots.h"
#include "game/meta/ShopItemProgression.h"
#include "game/meta/ShopPayment.h"
#include "game/meta/ShopPreview.h"
#include "game/meta/ShopPreviewItem.h"
#include "game/meta/ShopPreviewStage.h"
#include "game/meta/ShopTitle.h"
#include "game/meta/ShopVisual.h"
#include "game/meta/ShopManager.h"
#include "game/meta/ShopSaver.h"
#include "game/meta/SkinSetter.h"
#include "game/meta/SkinsManager.h"
#include "game/meta/SkinsSerializeManager.h"
#include "game/meta/ThemeBinder.h"
#include "game/meta/OfflinePanel.h"
#include "game/meta/UpgradeButtonsPanel.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/UpgradeObj.h"
#include "game/player/PlayerServices.h"

namespace drapa {

// Connects the economy, shop and skin components to the rest of the game in two separate steps.
// RegisterMetaTypes registers each component type with the engine, and InstallMetaServices fills
// two PlayerServices hooks with lambdas. The lambdas look up their manager when called, not when
// installed, so the managers need not exist yet at installation and a hook uses whichever instance
// is current.
void RegisterMetaTypes() {
    // Registration is per type: a new component needs its own line here before content files can
    // name it.
    engine::RegisterType<CoinsManager>();
    engine::RegisterType<CoinsPanel>();
    engine::RegisterType<CoinBehaviour>();
    engine::RegisterType<DiamondBehaviour>();
    engine::RegisterType<ShopSaver>();
    engine::RegisterType<SkinsManager>();
    engine::RegisterType<SkinsSerializeManager>();
    engine::RegisterType<SkinSetter>();
    // This type and some below, such as ShopCategoryButtons, ButtonPayment and MessageViewer, have
    // no include of their own name above, so the list cannot be checked against the includes one
    // for one.
    engine::RegisterType<SkinSetterGroupGraphic>();
    engine::RegisterType<SkinColorSetterFogBehaviour>();
    engine::RegisterType<ThemeBinder>();
    engine::RegisterType<ScrollRectSwipe>();
    engine::RegisterType<ShopManager>();
    engine::RegisterType<ShopButton>();
    engine::RegisterType<ShopVisual>();
    engine::RegisterType<CategoryVisual>();
    engine::RegisterType<PageVisual>();
    engine::RegisterType<ItemVisual>();
    engine::RegisterType<DynamicGridLayout>();
    engine::RegisterType<CategoryButton>();
    engine::RegisterType<ShopCategoryButtons>();
    engine::RegisterType<ShopDots>();
    engine::RegisterType<ShopTitle>();
    engine::RegisterType<ShopPreview>();
    engine::RegisterType<ShopPreviewItem>();
    engine::RegisterType<ShopPreviewStage>();
    engine::RegisterType<RotateObject>();
    engine::RegisterType<ShopItemProgression>();
    engine::RegisterType<ShopPayment>();
    engine::RegisterType<ButtonPayment>();
    engine::RegisterType<ButtonReward>();
    engine::RegisterType<MessageViewer>();
    engine::RegisterType<UpgradeManager>();
    engine::RegisterType<UpgradeObj>();
    engine::RegisterType<OfflinePanel>();
    engine::RegisterType<UpgradeButtonsPanel>();
}

// Plain assignment: a repeated call leaves the same hooks in place, and a later assignment
// elsewhere replaces them. The lambdas capture nothing, so they hold no pointer that a scene
// change could leave dangling.
void InstallMetaServices() {
    // A ball that reaches a bonus level's finish pays one flying diamond.
    PlayerServices::addDiamondAnimated = [](int amount, const glm::vec3& from) {
        // The wallet takes the position first, the reverse of the hook's order. Without a wallet
        // the call does nothing.
        if (CoinsManager* wallet = CoinsManager::Instance()) wallet->AddDiamondAnimated(from, amount);
    };
    // The drapa starts with (ball upgrade level - 1) balls more.
    PlayerServices::ballUpgradeLevel = [] {
        UpgradeManager* upgrades = UpgradeManager::Instance();
        // Level 1 means no extra balls (1 - 1 = 0), the neutral answer when there is no manager;
        // level 4 would give 3 more.
        return upgrades ? upgrades->ballLv() : 1;
    };
}

}  // namespace drapa
