// JsonRecord: a record's reflected fields to and from JSON text. Reading overwrites the fields the
// text has and keeps the rest, so a partial remote record changes only what it names; a field of
// the wrong type is logged and keeps its value. Fields the record does not know are ignored (newer
// senders may add some). Depends on Reflection.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

namespace detail {
// Records are flat; anything nested deeper than this is refused before it is parsed.
inline constexpr int kRecordJsonMaxDepth = 64;
// Returns false (logged) when the text is not a JSON object, with the parser's reason and byte.
bool OverwriteFields(const TypeInfo& type, void* record, std::string_view text, std::string_view source);
bool OverwriteFields(const TypeInfo& type, void* record, const nlohmann::json& j, std::string_view source);
nlohmann::json SaveFields(const TypeInfo& type, const void* record);
}  // namespace detail

template <class T>
std::string ToJson(const T& record, bool pretty = false) {
    return detail::SaveFields(TypeOf<T>(), &record).dump(pretty ? 4 : -1);
}

template <class T>
bool FromJsonOverwrite(std::string_view text, T& record, std::string_view source = "json") {
    return detail::OverwriteFields(TypeOf<T>(), &record, text, source);
}

template <class T>
bool FromJsonValueOverwrite(const nlohmann::json& j, T& record, std::string_view source = "json") {
    return detail::OverwriteFields(TypeOf<T>(), &record, j, source);
}

template <class T>
T FromJson(std::string_view text, std::string_view source = "json") {
    T record{};
    FromJsonOverwrite(text, record, source);
    return record;
}

}  // namespace engine
