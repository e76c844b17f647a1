// MetaTypes: makes the wallet, pickups, upgrades and offline gift known to content files by name.
#pragma once

namespace drapa {
void RegisterMetaTypes();
// The player code's calls into the wallet.
void InstallMetaServices();
}
