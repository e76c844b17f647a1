// PreLoader: remote-configuration text applied onto the static records.
#include "platform/PreLoader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/JsonRecord.h"

namespace drapa {

namespace {
template <class T>
void Overwrite(const nlohmann::json& part, T& record, std::string_view source) {
    engine::FromJsonOverwrite(part.dump(), record, source);
}
}  // namespace

bool PreLoader::ApplyRemoteConfig(std::string_view jsonText, std::string_view source) {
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
            ShopConfig.ShopActivated = true;  // the game always ships with its shop on
        } else if (name == "PitStopConfig") {
            Overwrite(part, PitStopConfig, where);
        } else if (name == "EconomyRemoteConfig") {
            Overwrite(part, EconomyRemoteConfig, where);
        } else if (name == "DifficultyConfig") {
            Overwrite(part, DifficultyConfig, where);
        } else {
            engine::Log::Warning("remote config " + std::string(source) + ": unknown record " + name);
        }
    }
    return true;
}

bool PreLoader::ApplyRemoteConfigFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("remote config " + path + ": cannot be read; defaults kept");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const bool ok = ApplyRemoteConfig(text.str(), path);
    if (ok) engine::Log::Info("remote config " + path + " applied");
    return ok;
}

void PreLoader::ResetConfigs() {
    AbTestConfig = {};
    EconomyRemoteConfig = {};
    DifficultyConfig = {};
    ShopConfig = {};
    PitStopConfig = {};
}

}  // namespace drapa
