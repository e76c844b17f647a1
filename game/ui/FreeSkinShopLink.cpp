// FreeSkinShopLink: the free-skin popup's questions put to the shop.
#include "game/ui/FreeSkinShopLink.h"

#include "engine/runtime/Resources.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopPreviewItem.h"
#include "game/ui/StartOfferLinks.h"

namespace drapa {

void WireFreeSkinLinkToShop() {
    FreeSkinLink::GetPreSelected = []() -> std::optional<PreSelectedSkin> {
        if (!Shop::IsInit) return std::nullopt;
        const ItemPtr item = Shop::GetPreSelectedItem(0);
        if (!item) return std::nullopt;
        engine::GameObject* preview =
            item->Preview3D().empty() ? nullptr : engine::Resources::Load(item->Preview3D());
        return PreSelectedSkin{item->Name(), preview};
    };
    FreeSkinLink::ShowPreview = [](engine::GameObject* copy) {
        const ItemPtr item = Shop::IsInit ? Shop::GetPreSelectedItem(0) : nullptr;
        ShopPreviewItem* block = copy ? copy->GetComponentInChildren<ShopPreviewItem>(true) : nullptr;
        if (item && block) block->ShowLockedItem(item, false);
    };
    FreeSkinLink::UnlockAndWear = [] {
        // The pre-selected skin may have been won meanwhile (the last one): nothing to unlock then.
        const ItemPtr item = Shop::IsInit ? Shop::GetPreSelectedItem(0) : nullptr;
        if (!item) return false;
        Shop::UnlockPreSelectedItem(0, true);
        Shop::SelectItem(item);
        return true;
    };
}

}  // namespace drapa
