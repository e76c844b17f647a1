// JsonRecord: field-wise reading and writing.
#include "engine/runtime/JsonRecord.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace engine::detail {

// Parses the whole text before touching the record, so malformed text changes nothing, then hands
// the value to the overload below.
bool OverwriteFields(const TypeInfo& type, void* record, std::string_view text, std::string_view source) {
    BoundedJsonResult parsed = ParseBoundedJson(text, kRecordJsonMaxDepth);
    if (!parsed.ok()) {
        Log::Error(std::string(source) + ": " + parsed.error + "; " + type.name + " keeps its values");
        return false;
    }
    return OverwriteFields(type, record, parsed.value, source);
}

bool OverwriteFields(const TypeInfo& type, void* record, const nlohmann::json& j, std::string_view source) {
    if (!j.is_object()) {
        Log::Error(std::string(source) + ": not a JSON object; " + type.name + " keeps its values");
        return false;
    }
    LoadContext ctx;
    ctx.file = std::string(source);
    ctx.objectPath = type.name;
    for (const FieldInfo& f : type.fields) {
        auto it = j.find(f.name);
        // A field that fails to load doesn't stop the ones after it, and nothing is rolled back:
        // false can mean a partly updated record.
        if (it != j.end()) f.load(record, *it, ctx);
    }
    return ctx.errors.empty();
}

nlohmann::json SaveFields(const TypeInfo& type, const void* record) {
    SaveContext ctx;
    // Starts as an object because a default json value is null; a type without fields then saves
    // as {} and can be read back.
    nlohmann::json j = nlohmann::json::object();
    for (const FieldInfo& f : type.fields)
        j[f.name] = f.save(record, ctx);
    return j;
}

}  // namespace engine::detail
