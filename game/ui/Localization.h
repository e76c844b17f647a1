// Localization: the game's few keyed texts ("Generic.Best"). An unknown key reads as itself, so a
// missing entry shows up on screen instead of vanishing. Depends on nothing.
#pragma once

#include <string>
#include <string_view>

namespace drapa {

std::string Localize(std::string_view key);

}  // namespace drapa
