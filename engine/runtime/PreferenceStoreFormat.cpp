// PreferenceStoreFormat: JSON text <-> typed entries, on nlohmann-json. Floats are written in their
// shortest decimal form (0.1f reads "0.1", not "0.100000001"), which reads back to the same float.
#include "engine/runtime/PreferenceStoreFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// The double whose shortest form matches the float's shortest form, so the file shows what was set.
double ShortestDouble(float value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

bool ReadValue(const Json& json, PreferenceValue& out) {
    switch (json.type()) {
        case Json::value_t::number_integer: {
            const auto v = json.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(v);
            return true;
        }
        case Json::value_t::number_unsigned: {
            const auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        case Json::value_t::number_float: {
            const double v = json.get<double>();
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
            out = static_cast<float>(v);
            return true;
        }
        case Json::value_t::string:
            out = json.get<std::string>();
            return true;
        default:
            return false;
    }
}

}  // namespace

PreferenceParseResult ParsePreferences(std::string_view text) {
    PreferenceParseResult result;
    // No exceptions: a broken file is an expected input, not a programming error.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (!json.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    for (const auto& [key, value] : json.items()) {
        PreferenceValue parsed;
        if (ReadValue(value, parsed)) {
            result.entries.insert_or_assign(key, std::move(parsed));
        } else {
            result.rejectedKeys.push_back(key);
        }
    }
    return result;
}

std::string FormatPreferences(const PreferenceEntries& entries) {
    Json json = Json::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            json[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            json[key] = ShortestDouble(*f);
        } else {
            json[key] = std::get<std::string>(value);
        }
    }
    // Replace rather than throw: the store never lets invalid UTF-8 in, so this is a last line only.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool IsStorableText(std::string_view text) {
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

}  // namespace engine
