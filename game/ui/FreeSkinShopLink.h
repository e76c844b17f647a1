// FreeSkinShopLink: answers FreeSkinLink from the shop: its pre-selected skin of page 0 (by name),
// unlocked and worn. The shop's 3D preview block rides on the camera and cannot stand inside the
// popup's card, so the popup names the skin instead of showing its block. Depends on Shop.
#pragma once

namespace drapa {

// Wires FreeSkinLink to the shop (after the singletons were reset, each scene load).
void WireFreeSkinLinkToShop();

}  // namespace drapa
