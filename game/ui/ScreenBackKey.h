// ScreenBackKey: what the back key (Escape on desktop) does on the game's screens before the
// publisher glue's quit dialog: it closes the quit dialog itself, the settings popup, or a start
// screen offer (once its decline button shows), and leaves a result screen as its button does
// (continue once shown, retry). Anything else, the start and playing screens, falls through to
// the quit dialog. Depends on the screens, PopUpSettings, OrboManager.
#pragma once

namespace drapa {

// True when the screens used the key.
bool TakeBackKey();
// Hands TakeBackKey to the publisher glue.
void InstallScreenBackKey();

}  // namespace drapa
