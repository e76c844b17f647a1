// InternetReachability: names and the current source. Depends on nothing.
#include "engine/device/InternetReachability.h"

namespace engine {
namespace {

// Keeps one process-wide reachability source and the printable names of the states. The pointer is
// not owned, so the source must outlive its time here.
const InternetReachability* g_current = nullptr;

}  // namespace

const char* GetNetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "unknown";
}

void SetCurrentInternetReachability(const InternetReachability* source) {
    g_current = source;
}

NetworkReachability GetInternetReachability() {
    // The source is asked on every call and nothing is cached, so a change in it shows at the next
    // read.
    return g_current ? g_current->GetReachability() : NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace engine
