// HudTypes: makes the HUD widgets known to content files by name.
#pragma once

namespace drapa {
void RegisterHudTypes();
}
