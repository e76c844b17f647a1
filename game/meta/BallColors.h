// BallColors: the colours the ball columns read through the player's gradient hook: the selected
// ball skin's own ramp, else the colour theme's ramp of the same slot. Installed by whichever of
// the shop and the skins manager comes first; both are looked up at each call, so either may be
// missing. Depends on ShopManager, SkinsManager, PlayerServices.
#pragma once

namespace drapa {

void InstallBallColors();

}  // namespace drapa
