// ShortNumber: digit counting and the suffix table.
#include "game/meta/ShortNumber.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace drapa {

namespace {
// Shortens an amount by rounding it to whole digits, keeping the first three and adding the suffix
// indexed by its count of thousands groups; case matters, as q and Q are different steps.
constexpr const char* kSuffixes[] = {"",  "k", "m", "b", "t", "q", "Q", "u", "U", "s", "S", "p", "P",
                                     "o", "O", "n", "N", "d", "D", "g", "G", "h", "H", "l", "L", "i",
                                     "I", "j", "J", "c", "C", "x", "X", "w", "W", "y", "Y", "z", "Z"};
}

std::string ToShortString(double amount) {
    if (std::isinf(amount) && amount > 0) return "Inf";
    if (!(amount >= 1.0)) return "0";
    char buffer[400];
    // Rounding comes before counting digits, so 999.6 becomes 1000 and reads 1.00k.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(amount));
    const std::string digits(buffer);
    const size_t length = digits.size();
    if (length < 4) return digits;
    const size_t group = (length - 1) / 3;
    if (group >= std::size(kSuffixes)) {
        std::snprintf(buffer, sizeof buffer, "%.2e", amount);
        return buffer;
    }
    std::string head = digits.substr(0, 3);
    // 12345 has lead 2 and gives 12.3k; 123456 has lead 0 and needs no point. Further digits are
    // cut, not rounded.
    if (const size_t lead = length % 3; lead != 0) head.insert(lead, ".");
    return head + kSuffixes[group];
}

}  // namespace drapa
