// CoreManager: the bridge's core side: the distribution channel, the server configuration (fetched
// by the host, answered through getGameConfigCallFun), the packaged "GameConfig.xml", and the
// host's web pages. Depends on PersistentSingleton, BridgePlatform, GameConfigXml.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"
#include "platform/BridgePlatform.h"
#include "platform/GameConfigXml.h"
#include "platform/PersistentSingleton.h"

namespace drapa::Orbo {

class CoreManager : public PersistentSingleton<CoreManager> {
public:
    static constexpr const char* kTypeName = "CoreManager";
    static constexpr const char* kGameConfigFile = "GameConfig.xml";
    static void Reflect(engine::TypeBuilder<CoreManager>&) {}

    // Called with the host's answer to InitGameConfig.
    std::function<void(bool result)> getGameConfigCallFun;

    void Awake() override;
    void OnDestroy() override;

    std::string GetChannel();
    void InitGameConfig(bool flag);
    std::string GetConfigValue(const std::string& key);
    // The text of <root><key>...</key></root> of the packaged GameConfig.xml; empty when absent.
    std::string getGameConfigXmlByKey(const std::string& key);
    void OpenPrivacyPolicy();
    void OpenUserAgreementByWeb();

private:
    BridgePlatform& platform();
    std::unique_ptr<BridgePlatform> platform_;
    std::optional<GameConfigXml> gameConfig_;
};

}  // namespace drapa::Orbo
