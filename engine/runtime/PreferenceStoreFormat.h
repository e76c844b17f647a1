// PreferenceStoreFormat: the preference store's file text, read and written. A flat JSON object whose
// values keep their type: an integer number is an int, a number with a point or exponent is a float, a
// string is text. Depends on nlohmann-json (inside the .cpp only).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

struct PreferenceParseResult {
    PreferenceEntries entries;
    // Set when the text is not a JSON object at all: nothing in it can be trusted.
    std::string error;
    // Keys whose values are of no store type (null, bool, array, object, an int beyond 32 bits...).
    std::vector<std::string> rejectedKeys;
    bool ok() const { return error.empty(); }
};

PreferenceParseResult ParsePreferences(std::string_view text);

// Sorted keys, two-space indentation, a final line break, UTF-8 kept as is. Entries must hold valid
// UTF-8 and finite floats (the store checks both on the way in).
std::string FormatPreferences(const PreferenceEntries& entries);

// True when the text can be written into the file (valid UTF-8).
bool IsStorableText(std::string_view text);

}  // namespace engine
