// DesktopReachability: the setter's check and its log line. Depends on InternetReachability and the log.
#include "engine/device/DesktopReachability.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

// Checks a new reachability value against the enumeration before storing it, so GetReachability
// only ever returns one of the three listed states. A listed value is stored as it is, with an
// info line on a change; any other value gives a warning and is stored as NotReachable.
void DesktopReachability::SetReachability(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
        case NetworkReachability::ReachableViaCarrierDataNetwork:
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            // Compared before the store below, so setting the same state again logs nothing.
            if (reachability != reachability_) {
                Log::Info(std::string("device: internet reachability is now ") +
                          GetNetworkReachabilityName(reachability));
            }
            reachability_ = reachability;
            return;
    }
    Log::Warning("device: unknown reachability " + std::to_string(static_cast<int>(reachability)) +
                 "; reading as not reachable");
    reachability_ = NetworkReachability::NotReachable;
}

}  // namespace engine
