// TjManager: forwarding with the attributes as JSON text.
#include "platform/TjManager.h"

#include <nlohmann/json.hpp>

namespace drapa::Orbo {

// Sends analytics calls to the host through one BridgePlatform, made on the first call and kept
// for the rest, with the arguments as plain strings.
BridgePlatform& TjManager::platform() {
    if (!platform_) platform_ = BridgePlatform::Create("Tj");
    return *platform_;
}

void TjManager::TJCustomEvent(const std::string& name) {
    platform().Call("TJCustomEvent", {name});
}

void TjManager::TJCustomEvent(const std::string& name, const std::map<std::string, std::string>& attributes) {
    // Starting from an object makes an empty map dump as {} and not null.
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : attributes)
        j[k] = v;
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw.
    platform().Call("TJCustomEvent", {name, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void TjManager::StartLevel(const std::string& lv) {
    platform().Call("startLevel", {lv});
}

void TjManager::FinishLevel(const std::string& lv, const std::string& text) {
    platform().Call("finishLevel", {lv, text});
}

void TjManager::FailLevel(const std::string& lv, const std::string& text) {
    platform().Call("failLevel", {lv, text});
}

}  // namespace drapa::Orbo
