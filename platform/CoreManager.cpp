// CoreManager: forwarding, the configuration answer and the packaged XML read once.
#include "platform/CoreManager.h"

#include "engine/runtime/Resources.h"

namespace drapa::Orbo {

// Passes channel, configuration and web page requests to the host through a platform object
// created on first use. The outcome of InitGameConfig is not its return value: it comes later as a
// host message, which is received from Awake until OnDestroy and handed to getGameConfigCallFun.
void CoreManager::Awake() {
    platform();
    host::HostMessages::SetReceiver("CoreManager", "GameConfigCallBack",
                                    [self = engine::Ref<CoreManager>(this)](const std::string& answer) {
                                        // The receiver holds a Ref and not a bare pointer, so an
                                        // answer that comes after the manager is gone is dropped,
                                        // as is one that comes while no callback is set.
                                        CoreManager* m = self.Get();
                                        if (m && m->getGameConfigCallFun)
                                            m->getGameConfigCallFun(host::HostApplication::ToBool(answer));
                                    });
}

void CoreManager::OnDestroy() {
    host::HostMessages::RemoveReceiver("CoreManager", "GameConfigCallBack");
}

BridgePlatform& CoreManager::platform() {
    if (!platform_) platform_ = BridgePlatform::Create("Core");
    return *platform_;
}

std::string CoreManager::GetChannel() {
    return platform().Call("getChannel", {});
}

void CoreManager::InitGameConfig(bool flag) {
    platform().Call("initGameConfig", {host::HostApplication::FromBool(flag)});
}

std::string CoreManager::GetConfigValue(const std::string& key) {
    return platform().Call("getConfigValue", {key});
}

std::string CoreManager::getGameConfigXmlByKey(const std::string& key) {
    if (!gameConfig_) {
        const std::optional<std::string> text = engine::Resources::ReadText(kGameConfigFile);
        // A missing file is stored as an empty configuration, so later lookups do not try to read
        // it again.
        gameConfig_ = text ? GameConfigXml::Parse(*text, kGameConfigFile) : GameConfigXml{};
    }
    return gameConfig_->Get(key);
}

void CoreManager::OpenPrivacyPolicy() {
    platform().Call("openPrivacyPolicy", {});
}

void CoreManager::OpenUserAgreementByWeb() {
    platform().Call("openUserAgreementByWeb", {});
}

}  // namespace drapa::Orbo
