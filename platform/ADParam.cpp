// ADParam: the report parser (fuzzed: fuzz_platform_ad_report).
#include "platform/ADParam.h"

#include <array>
#include <charconv>

namespace drapa::Orbo {

// Cuts a host report at each '#' into views over the caller's text, then checks the name and the
// result, and builds an ADParam only once every check has passed. The first failed check ends the
// parse with its reason.
std::optional<ADParam> ADParam::Parse(std::string_view report, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ADParam> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (report.size() > kMaxReportBytes) return fail("longer than " + std::to_string(kMaxReportBytes) + " bytes");
    std::array<std::string_view, kFieldCount> fields;
    size_t count = 0, start = 0;
    // The loop runs one step past the last byte, so the end of the text closes the last field:
    // "a#0" gives "a" and "0", and a trailing '#' gives an empty field.
    for (size_t i = 0; i <= report.size(); ++i) {
        if (i < report.size() && report[i] != '#') continue;
        if (count == kFieldCount) return fail("more than 7 fields");
        fields[count++] = report.substr(start, i - start);
        start = i + 1;
    }
    if (count != kFieldCount) return fail("has " + std::to_string(count) + " fields, not 7");
    if (fields[0].empty()) return fail("no position name");
    int result = 0;
    const std::string_view r = fields[1];
    auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), result);
    // The end test refuses "1x", where reading stops early, and ec refuses a number too big for
    // int. Values outside ADResult, such as 7, pass.
    if (r.empty() || ec != std::errc() || end != r.data() + r.size())
        return fail("result '" + std::string(r.substr(0, 32)) + "' is not a whole number");
    ADParam p;
    p.positionName_ = fields[0];
    p.result_ = result;
    p.ecpm_ = fields[2];
    p.sid_ = fields[3];
    p.agentName_ = fields[4];
    p.openType_ = fields[5];
    p.tradeId_ = fields[6];
    return p;
}

}  // namespace drapa::Orbo
