// DesktopReachability: the desktop's internet reachability is a setting, not a probe: online over
// the local network unless the player or a tester says otherwise (`--offline`, or a debug toggle
// while running), so the offline guard can be tried without pulling a cable.
// Depends on InternetReachability.
#pragma once

#include "engine/device/InternetReachability.h"

namespace engine {

class DesktopReachability final : public InternetReachability {
public:
    explicit DesktopReachability(bool offline = false)
        : reachability_(offline ? NetworkReachability::NotReachable
                                : NetworkReachability::ReachableViaLocalAreaNetwork) {}

    NetworkReachability GetReachability() const override { return reachability_; }
    // A value outside the enumeration is logged and read as not reachable.
    void SetReachability(NetworkReachability reachability);
    void SetOffline(bool offline) {
        SetReachability(offline ? NetworkReachability::NotReachable
                                : NetworkReachability::ReachableViaLocalAreaNetwork);
    }

private:
    NetworkReachability reachability_;
};

}  // namespace engine
