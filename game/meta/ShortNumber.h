// ShortNumber: amounts in a few characters for price tags: 999, 1.00k, 12.3k, 123k, 1.23m ...
// Depends on nothing.
#pragma once

#include <string>

namespace drapa {

// Below 1 (or not a number): "0"; infinity: "Inf"; under 1000: the rounded amount; otherwise its
// first three digits with a thousands suffix (k, m, b, t, q, Q, ...). Amounts past the last suffix
// are written in exponent form ("1.23e120") rather than reading past the list.
std::string ToShortString(double amount);

}  // namespace drapa
