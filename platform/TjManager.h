// TjManager: the bridge's analytics side: custom events with text attributes and level tracking.
// Attributes travel to the host as one JSON object text. Depends on PersistentSingleton, BridgePlatform.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "platform/BridgePlatform.h"
#include "platform/PersistentSingleton.h"

namespace drapa::Orbo {

class TjManager : public PersistentSingleton<TjManager> {
public:
    static constexpr const char* kTypeName = "TjManager";
    static void Reflect(engine::TypeBuilder<TjManager>&) {}

    void TJCustomEvent(const std::string& name);
    void TJCustomEvent(const std::string& name, const std::map<std::string, std::string>& attributes);
    void StartLevel(const std::string& lv);
    void FinishLevel(const std::string& lv, const std::string& text);
    void FailLevel(const std::string& lv, const std::string& text);

private:
    BridgePlatform& platform();
    std::unique_ptr<BridgePlatform> platform_;
};

}  // namespace drapa::Orbo
