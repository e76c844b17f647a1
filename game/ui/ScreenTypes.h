// ScreenTypes: registration of the game screens, the reward offers and the settings popup.
#pragma once

namespace drapa {

void RegisterScreenTypes();

}  // namespace drapa
