// BallColors: the colours the ball columns read through the player's gradient hook: the selected
// ball skin's own ramp, else the colour theme's ramp of the same slot. Installed by whichever of
// the shop and the skins manager comes first; both are looked up at each call, so either may be
// missing. Depends on ShopManager, SkinsManager, PlayerServices.
#pragma once

#include <optional>

#include "engine/core/Color.h"

namespace drapa {

class Item;

void InstallBallColors();
// The colour at `t` (0 front, 1 back) of a column of balls in `item`'s skin: its own ramp, else the
// active theme's SnakeGradient; nothing when neither exists.
std::optional<engine::Color> BallColorOf(const Item* item, float t);

}  // namespace drapa
