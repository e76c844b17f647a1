// OfflineGiftEconomyLink: answers OfflineGiftLink from the economy: the run's gift from
// UpgradeManager and the scene's offline popup. Looked up at each call, so the start screen may be
// built before the economy's objects. Depends on UpgradeManager, OfflinePanel.
#pragma once

namespace drapa {

// Wires OfflineGiftLink to the economy (after the singletons were reset, each scene load).
void WireOfflineGiftLinkToEconomy();

}  // namespace drapa
