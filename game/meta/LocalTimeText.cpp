// LocalTimeText: strftime and strptime in the local time zone.
#include "game/meta/LocalTimeText.h"

#include <cstring>

namespace drapa {

namespace {
constexpr const char* kFormat = "%Y-%m-%d %H:%M:%S";
constexpr std::size_t kLength = 19;  // "YYYY-MM-DD HH:MM:SS"
}  // namespace

std::string FormatLocalTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, kFormat, &local);
    return std::string(buf, n);
}

std::optional<std::time_t> ParseLocalTime(std::string_view text) {
    if (text.size() != kLength) return std::nullopt;
    const std::string copy(text);
    std::tm local{};
    const char* end = strptime(copy.c_str(), kFormat, &local);
    if (!end || *end != '\0') return std::nullopt;
    local.tm_isdst = -1;  // let the zone's rules decide, as they did when it was written
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
    return moment;
}

}  // namespace drapa
