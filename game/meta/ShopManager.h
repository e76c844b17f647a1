// ShopManager: loads the ball-skin catalogue, initialises the shop with it (page 0: every skin
// tagged Common), and keeps the ball template dressed in the selected skin: a new template and a
// pool refresh (which rebuilds the drapa's balls) on every selection and every level start. Also
// dresses the road's pickup balls in the same skin and draws each skin's icon from its ball.
// Depends on Shop, BallIcon, the pools, LevelManager, PreLoader (ShopConfig).
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Behaviour.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class ShopManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "ShopManager";
    // A catalogue beyond this is a broken file, not a shop.
    static constexpr size_t kMaxItems = 512;

    std::string ShopStructure;  // content path of the structure asset
    std::string itemList;       // content path of the item list asset
    engine::Ref<engine::GameObject> OriginalBall;
    ItemPtr lastUsedItem;

    static void Reflect(engine::TypeBuilder<ShopManager>& b);

    static ShopManager* Instance() { return s_instance.Get(); }
    engine::GameObject* BallTemplate() const { return ballTemplate_.Get(); }

    // A new template in the selected skin (nothing without a selection).
    void GenerateBallTemplate();
    // The skin the free-skin offer and the progress bar hand over next (page 0's pre-selection;
    // null when every skin is owned or before the shop is ready).
    static ItemPtr PreSelectedSkin();
    // Unlocks that skin and puts it on the balls; false when there was none.
    static bool UnlockPreSelectedSkin();
    // The selected skin's mesh and material on every pickup ball under `root`.
    void DressPickups(engine::Transform* root) const;

    // The catalogue files, read and checked; false (logged, naming the file) when unusable.
    static bool LoadCatalogue(const std::string& structurePath, const std::string& itemsPath,
                              ShopStructureScriptable& structure, Items& items);
    // Gives every skin without an icon one drawn from its ball, registered as "ball_icon_<id>".
    static void MakeIcons(Items& items);

    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    static inline engine::Ref<ShopManager> s_instance;
    engine::Ref<engine::GameObject> ballTemplate_;
    std::vector<std::pair<engine::Event<>*, engine::ListenerId>> levelListeners_;
    engine::ListenerId selectionListener_ = 0;
};

}  // namespace drapa
