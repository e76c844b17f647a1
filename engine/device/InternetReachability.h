// InternetReachability: whether the device can reach the internet, and by which kind of network,
// behind an interface; the game only asks "reachable or not". Also the process-wide source the game
// reads, like a platform's static reachability property. Depends on nothing.
#pragma once

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class InternetReachability {
public:
    virtual ~InternetReachability() = default;
    virtual NetworkReachability GetReachability() const = 0;
    // Any kind of network counts as online.
    bool IsReachable() const { return GetReachability() != NetworkReachability::NotReachable; }
};

// "NotReachable" etc.; "unknown" for a value outside the enumeration.
const char* GetNetworkReachabilityName(NetworkReachability reachability);

// The source the application sets at start-up (and clears with nullptr before destroying it).
// Without one, the device reads as reachable over a local network, the desktop's usual state.
void SetCurrentInternetReachability(const InternetReachability* source);
NetworkReachability GetInternetReachability();

}  // namespace engine
