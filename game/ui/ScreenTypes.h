// ScreenTypes: registration of the game screens, the reward offers and the settings popup, and
// the screens' hold on the back key.
#pragma once

namespace drapa {

void RegisterScreenTypes();

}  // namespace drapa
