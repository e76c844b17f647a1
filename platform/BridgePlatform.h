// BridgePlatform: a bridge manager's platform implementation, picked by class name ("Orbo." + tag +
// "Android"). The Android one forwards every call to the host application by method name; the
// desktop build runs the same one against the desktop host.
// Depends on platform/host/HostApplication.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostApplication.h"

namespace drapa::Orbo {

class BridgePlatform {
public:
    virtual ~BridgePlatform() = default;
    virtual void init() = 0;
    virtual std::string Call(const std::string& method, const std::vector<std::string>& args) = 0;
    bool CallBool(const std::string& method, const std::vector<std::string>& args) {
        return host::HostApplication::ToBool(Call(method, args));
    }

    // The implementation for a manager's tag ("AD", "Tj", "Core", "Pay"); logs the choice.
    static std::unique_ptr<BridgePlatform> Create(const std::string& tag);
};

}  // namespace drapa::Orbo
