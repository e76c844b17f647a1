// FreeSkinShopLink: answers FreeSkinLink from the shop: its pre-selected skin of page 0 (by name),
// its 3D preview template and the block in its own colours, unlocked and worn.
// Depends on Shop, ShopPreviewItem, Resources.
#pragma once

namespace drapa {

// Wires FreeSkinLink to the shop (after the singletons were reset, each scene load).
void WireFreeSkinLinkToShop();

}  // namespace drapa
