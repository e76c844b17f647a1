// AnalyticsSink: where the analytics SDKs of this build deliver their events (design events of the
// game-analytics platform, the Brask SDK's custom events). The desktop host installs its record;
// with none installed events are dropped. Depends on AnalyticsLog's Attributes.
#pragma once

#include <functional>
#include <string>

#include "platform/host/AnalyticsLog.h"

namespace drapa::host {

class AnalyticsSink {
public:
    using Fn = std::function<void(const std::string& event, const Attributes& attributes)>;
    static void Set(Fn fn) { fn_ = std::move(fn); }
    static void Send(const std::string& event, const Attributes& attributes) {
        if (fn_) fn_(event, attributes);
    }

private:
    static inline Fn fn_;
};

}  // namespace drapa::host
