// PayManager: the bridge's store side this game uses: the host's own exit dialog and the
// publisher's more-games page. Depends on PersistentSingleton, BridgePlatform.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"
#include "platform/BridgePlatform.h"
#include "platform/PersistentSingleton.h"

namespace drapa::Orbo {

class PayManager : public PersistentSingleton<PayManager> {
public:
    static constexpr const char* kTypeName = "PayManager";
    static void Reflect(engine::TypeBuilder<PayManager>&) {}

    bool IsSupportExit() { return platform().CallBool("isSupportExit", {}); }
    void OpenExitGame() { platform().Call("openExitGame", {}); }
    void OpenMoreGame() { platform().Call("openMoreGame", {}); }

private:
    BridgePlatform& platform() {
        if (!platform_) platform_ = BridgePlatform::Create("Pay");
        return *platform_;
    }
    std::unique_ptr<BridgePlatform> platform_;
};

}  // namespace drapa::Orbo
