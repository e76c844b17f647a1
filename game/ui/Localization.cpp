// Localization: the key table.
#include "game/ui/Localization.h"

#include <array>
#include <utility>

namespace drapa {

namespace {
// Holds the display texts in a compile-time table that Localize scans from the front, copying the
// match into a new string.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kTexts{{
    {"Generic.Best", "最高分"},
}};
}  // namespace

std::string Localize(std::string_view key) {
    for (const auto& [k, text] : kTexts)
        if (k == key) return std::string(text);
    return std::string(key);
}

}  // namespace drapa
