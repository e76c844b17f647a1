// PlatformTypes: registers the platform's components by name for scene and prefab files, and
// installs the hooks through which the game reaches the publisher facade (level reports, the win
// rate difficulty reads). Depends on every platform component.
#pragma once

namespace drapa {

void RegisterPlatformTypes();
// The level controller's start and end reports go to Brask; difficulty reads Brask's win rate.
void InstallPlatformHooks();

}  // namespace drapa
