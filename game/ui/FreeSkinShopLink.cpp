// FreeSkinShopLink: the free-skin popup's questions put to the shop.
#include "game/ui/FreeSkinShopLink.h"

#include "game/meta/Shop.h"
#include "game/ui/StartOfferLinks.h"

namespace drapa {

void WireFreeSkinLinkToShop() {
    FreeSkinLink::GetPreSelected = []() -> std::optional<PreSelectedSkin> {
        if (!Shop::IsInit) return std::nullopt;
        const ItemPtr item = Shop::GetPreSelectedItem(0);
        if (!item) return std::nullopt;
        return PreSelectedSkin{item->Name(), nullptr};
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
