// UpgradeType: the two permanent upgrades bought between levels. Depends on FieldCodec (names).
#pragma once

#include <utility>

#include "engine/core/FieldCodec.h"

namespace drapa {

enum class UpgradeType { ball = 0, offline = 1 };

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::UpgradeType> {
    static constexpr bool kDefined = true;
    using U = drapa::UpgradeType;
    static constexpr std::pair<U, const char*> kValues[] = {{U::ball, "ball"}, {U::offline, "offline"}};
};
