// Tests of internet reachability: the desktop setting, the offline flag, bad values and the
// process-wide source. Depends on DesktopReachability and InternetReachability.
#include <gtest/gtest.h>

#include "engine/device/DesktopReachability.h"
#include "engine/device/InternetReachability.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

TEST(DesktopReachability, OnlineByDefaultAndOfflineWhenForced) {
    EXPECT_EQ(DesktopReachability().GetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(DesktopReachability().IsReachable());
    // The constructor flag forces the offline state from the start, with no later setter call.
    const DesktopReachability offline(true);
    EXPECT_EQ(offline.GetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(offline.IsReachable());
}

// One row of the table below: the kind of network to set and whether it should count as reachable.
struct ReachCase {
    NetworkReachability set;
    bool reachable;
};

// The fixture is empty and only carries the ReachCase parameter into the test body.
class DesktopReachabilitySet : public ::testing::TestWithParam<ReachCase> {};

TEST_P(DesktopReachabilitySet, AnyKindOfNetworkCountsAsReachable) {
    DesktopReachability reachability;
    reachability.SetReachability(GetParam().set);
    EXPECT_EQ(reachability.GetReachability(), GetParam().set);
    EXPECT_EQ(reachability.IsReachable(), GetParam().reachable);
}

// Each row becomes a test of its own, so a failure points at one kind of network.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DesktopReachabilitySet,
    ::testing::Values(ReachCase{NetworkReachability::NotReachable, false},
                      ReachCase{NetworkReachability::ReachableViaCarrierDataNetwork, true},
                      ReachCase{NetworkReachability::ReachableViaLocalAreaNetwork, true}));

TEST(DesktopReachability, TogglingLogsTheChangeOnce) {
    DesktopReachability reachability;
    testkit::LogCapture log;
    reachability.SetOffline(true);
    // Setting the same state again changes nothing and must stay silent. The three SetOffline
    // calls therefore give two log lines, one for going offline and one for coming back.
    reachability.SetOffline(true);
    EXPECT_FALSE(reachability.IsReachable());
    reachability.SetOffline(false);
    EXPECT_TRUE(reachability.IsReachable());
    EXPECT_EQ(log.Count("reachability is now"), 2);
}

TEST(DesktopReachability, UnknownValueIsLoggedAndReadsAsOffline) {
    DesktopReachability reachability;
    testkit::LogCapture log;
    // The object starts online, so reading NotReachable afterwards shows that the unknown value 7
    // was turned into offline and not simply ignored.
    reachability.SetReachability(static_cast<NetworkReachability>(7));
    EXPECT_EQ(reachability.GetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(log.Contains("unknown reachability 7"));
}

TEST(CurrentReachability, DefaultsToOnlineAndFollowsTheSetSource) {
    EXPECT_EQ(GetInternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    DesktopReachability desktop;
    SetCurrentInternetReachability(&desktop);
    // The source is changed after it was registered, and the global getter sees it, so the source
    // is asked on each read and not copied when set.
    desktop.SetOffline(true);
    EXPECT_EQ(GetInternetReachability(), NetworkReachability::NotReachable);
    // Naming a kind of network directly also ends the offline state set above.
    desktop.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(GetInternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The registered pointer refers to a local object, so it is cleared before that object is
    // destroyed. This also restores the online default for later tests.
    SetCurrentInternetReachability(nullptr);
    EXPECT_EQ(GetInternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(NetworkReachability, NamesAndValues) {
    // Fixed values make a reordering of the enum fail here, while 9 lies outside it and gets the
    // fallback name.
    EXPECT_EQ(static_cast<int>(NetworkReachability::NotReachable), 0);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ReachableViaCarrierDataNetwork), 1);
    EXPECT_EQ(static_cast<int>(NetworkReachability::ReachableViaLocalAreaNetwork), 2);
    EXPECT_STREQ(GetNetworkReachabilityName(NetworkReachability::NotReachable), "NotReachable");
    EXPECT_STREQ(GetNetworkReachabilityName(static_cast<NetworkReachability>(9)), "unknown");
}

}  // namespace
