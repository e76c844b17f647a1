// MetaTypes: makes the wallet, pickups, shop and skin components known to content files by name,
// and installs the hooks they give the player code. Depends on the meta components.
#pragma once

namespace drapa {
void RegisterMetaTypes();
// The player code's calls into the wallet.
void InstallMetaServices();
}  // namespace drapa
