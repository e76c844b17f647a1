// LocalTimeText: a wall-clock moment as the text the offline gift stores ("2026-12-25 08:30:05",
// local time) and back. Parsing refuses anything that is not exactly that form, so a damaged value
// reads as "no time" rather than as a moment far in the past. Depends on <ctime>.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace drapa {

std::string FormatLocalTime(std::time_t moment);
std::optional<std::time_t> ParseLocalTime(std::string_view text);

}  // namespace drapa
