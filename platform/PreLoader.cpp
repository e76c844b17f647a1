// PreLoader: remote-configuration text applied onto the static records.
#include "platform/PreLoader.h"


#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/JsonRecord.h"
#include "platform/host/BoundedFile.h"

namespace drapa {

namespace {
// Turns remote JSON text into changes on the static configuration records. A file goes through a
// bounded read into the text path, which checks size and syntax before it touches a record, then
// sends each named part to its record. Records are shared by the whole program, so a change lasts
// until another overwrite or a reset.
template <class T>
void Overwrite(const nlohmann::json& part, T& record, std::string_view source) {
    engine::FromJsonOverwrite(part.dump(), record, source);
}
}  // namespace

bool PreLoader::ApplyRemoteConfig(std::string_view jsonText, std::string_view source) {
    // Exactly 1048576 bytes still pass; one more is refused before any parsing.
    if (jsonText.size() > kMaxRemoteConfigBytes) {
        engine::Log::Error("remote config " + std::string(source) + ": larger than 1 MB; defaults kept");
        return false;
    }
    // The last argument turns parse exceptions off, so bad text yields a discarded value that the
    // next check catches.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("remote config " + std::string(source) + ": not a JSON object; defaults kept");
        return false;
    }
    for (const auto& [name, part] : root.items()) {
        const std::string where = std::string(source) + ":" + name;
        if (!part.is_object()) {
            engine::Log::Error("remote config " + where + ": expected an object; record kept");
        } else if (name == "AbTestConfig") {
            Overwrite(part, AbTestConfig, where);
        } else if (name == "ShopConfig") {
            Overwrite(part, ShopConfig, where);
            // Set after the overwrite, so a remote false cannot switch the shop off.
            ShopConfig.ShopActivated = true;  // the game always ships with its shop on
        } else if (name == "PitStopConfig") {
            Overwrite(part, PitStopConfig, where);
        } else if (name == "EconomyRemoteConfig") {
            Overwrite(part, EconomyRemoteConfig, where);
        } else if (name == "DifficultyConfig") {
            Overwrite(part, DifficultyConfig, where);
        } else if (name == "FlightModeConfig") {
            // The offline guard takes its record from the Brask facade itself.
        } else {
            engine::Log::Warning("remote config " + std::string(source) + ": unknown record " + name);
        }
    }
    // True means the text was a JSON object, even if all its parts were skipped.
    return true;
}

bool PreLoader::ApplyRemoteConfigFile(const std::string& path) {
    // An oversized file comes back one byte over the limit, which is enough for ApplyRemoteConfig
    // to refuse it.
    const std::optional<std::string> text = host::ReadFileAtMost(path, kMaxRemoteConfigBytes);
    if (!text) {
        engine::Log::Error("remote config " + path + ": cannot be read; defaults kept");
        return false;
    }
    const bool ok = ApplyRemoteConfig(*text, path);
    if (ok) engine::Log::Info("remote config " + path + " applied");
    return ok;
}

void PreLoader::ResetConfigs() {
    AbTestConfig = {};
    EconomyRemoteConfig = {};
    DifficultyConfig = {};
    ShopConfig = {};
    PitStopConfig = {};
    // Cleared with the records, so readers do not take plain defaults for initialised ones.
    TestInitilaized = false;
}

}  // namespace drapa
