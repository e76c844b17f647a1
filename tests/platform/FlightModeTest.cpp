// The offline guard: its start gate, the in-game tracker on real time, the retry button's shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/DesktopReachability.h"
#include "engine/runtime/PreferenceStore.h"
#include "platform/FlightModeController.h"
#include "tests/platform/PlatformFixture.h"

namespace drapa {
namespace {

using Kelbo::PlaneModeFighter::FlightModeController;

// Tests a guard that refuses to start a game while offline and interrupts a running one when the
// connection is lost. The fixture puts its own switchable reachability source, net, in place of
// the engine's, then builds the popup, the retry button and the controller. Tests flip net, call
// the controller's static entry points or its retry, and step the world so that polls and shakes
// advance. The remote settings and the end of initialisation come before the controller is
// created.
class FlightModeTest : public PlatformFixture {
protected:
    // AllowedGames 0 makes the gate apply even to a player with no counted games. Passing null
    // delivers no record and leaves the defaults in force.
    explicit FlightModeTest(const char* remote = R"({"FlightModeConfig": {"AllowedGames": 0}})") {
        engine::SetCurrentInternetReachability(&net);
        if (remote) Brask::SetRemoteConfig(remote, "test");
        Brask::CompleteInitialization();
        // Built inactive and woken with its fields set, as a scene file does.
        engine::GameObject* root = engine::ui::RectTransform::Create("FlightMode")->gameObject();
        root->SetActive(false);
        popup = Stretch("PopUpBlocker", root->GetComponent<engine::ui::RectTransform>())->gameObject();
        button = engine::ui::RectTransform::Create("TryAgain", popup->GetComponent<engine::ui::RectTransform>());
        // The resting y is not zero, so the shake test can tell that only x moves.
        button->anchoredPosition = {0.0f, -200.0f};
        guard = root->AddComponent<FlightModeController>();
        guard->PopUpBlocker = popup;
        guard->popupTryAgainButton = button;
        root->SetActive(true);
        tw.Step();
    }
    // The engine holds a pointer to net, which is destroyed after this body, so the pointer is
    // taken back first.
    ~FlightModeTest() override { engine::SetCurrentInternetReachability(nullptr); }

    engine::DesktopReachability net;
    engine::GameObject* popup = nullptr;
    engine::ui::RectTransform* button = nullptr;
    FlightModeController* guard = nullptr;
};

TEST_F(FlightModeTest, OfflineTheStartGateShowsThePopupInsteadOfStartingOnlineItStartsAtOnce) {
    ASSERT_TRUE(guard->VSCompleted);
    EXPECT_FALSE(popup->activeSelf());
    int starts = 0;
    net.SetOffline(true);
    // No games are counted and 0 are allowed, so the offline start is refused: the callback is not
    // run and the popup opens instead.
    FlightModeController::TryStartGame([&] { ++starts; });
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(popup->activeSelf());
    ASSERT_EQ(desktop->CountEvents("offline_mode_popup"), 1);
    EXPECT_EQ(desktop->recentEvents().back().attributes.at("Game_count"), "0");
    // Retry while offline keeps it; once online the retry closes it and the next touch starts.
    guard->ManualRetryConnection();
    EXPECT_TRUE(popup->activeSelf());
    net.SetOffline(false);
    guard->ManualRetryConnection();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(starts, 0) << "the refused start is not remembered";
    FlightModeController::TryStartGame([&] { ++starts; });
    EXPECT_EQ(starts, 1);
}

class DefaultGuardTest : public FlightModeTest {
protected:
    DefaultGuardTest() : FlightModeTest(nullptr) {}
};

TEST_F(DefaultGuardTest, WithTheDefaultsAFreshPlayerStartsEvenOffline) {
    net.SetOffline(true);
    int starts = 0;
    // 0 counted games are below the default allowance of 1, so the connection does not matter yet.
    FlightModeController::TryStartGame([&] { ++starts; });
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(popup->activeSelf());
    // Once a game was counted the default AllowedGames of 1 applies.
    engine::PreferenceStore::Global().SetInt(Brask::kGameCountKey, 1);
    // Now 1 counted game is no longer below 1: the start is refused and starts stays at 1.
    FlightModeController::TryStartGame([&] { ++starts; });
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(popup->activeSelf());
}

TEST(FlightModeWithoutControllerTest, EveryStartIsAllowed) {
    // Drops a controller left by an earlier test. With none present there is no gate, and the
    // callback runs at once.
    SingletonRegistry::ResetAll();
    int starts = 0;
    FlightModeController::TryStartGame([&] { ++starts; });
    EXPECT_EQ(starts, 1);
}

TEST_F(FlightModeTest, RetryOfflineShakesTheButtonAndASecondRetryRestartsFromRest) {
    net.SetOffline(true);
    // The callback can be empty because this start is refused; the call only serves to open the
    // popup.
    FlightModeController::TryStartGame({});
    guard->ManualRetryConnection();
    EXPECT_TRUE(guard->shaking());
    float widest = 0.0f;
    for (int i = 0; i < 5; ++i) {
        tw.Step();
        // The button swings through its resting position, so one frame could show almost no
        // offset. The largest of five frames shows the real movement.
        widest = std::max(widest, std::abs(button->anchoredPosition.x));
        EXPECT_FLOAT_EQ(button->anchoredPosition.y, -200.0f);
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, 40.0f);
    guard->ManualRetryConnection();  // mid-shake
    // A shake begins 40 units from rest. Had the second one taken the current mid-shake position
    // as its rest, x would differ from 40 here and the button would end up displaced.
    EXPECT_FLOAT_EQ(button->anchoredPosition.x, 40.0f) << "restarted from the resting position";
    EXPECT_FLOAT_EQ(guard->popupTryAgainButtonAnchoredPos.x, 0.0f);
    // 0.6 s outlasts the shake, after which the button must be back exactly at its resting x.
    tw.Step(SecondsToFrames(0.6f));
    EXPECT_FALSE(guard->shaking());
    EXPECT_FLOAT_EQ(button->anchoredPosition.x, 0.0f);
}

TEST_F(FlightModeTest, InGameALossShowsThePopupOnTheSecondOfflinePollAndTheReturnHidesIt) {
    int lost = 0, back = 0;
    // The first callback reports the loss, the second the return. Registering also starts the
    // tracker.
    FlightModeController::RegisterToInGameDisconnection([&] { ++lost; }, [&] { ++back; });
    ASSERT_TRUE(guard->trackerRunning());
    // Real-time polls, also with the game's time stopped.
    engine::Time::SetTimeScale(0.0f);
    tw.Step(SecondsToFrames(1.0f));
    // One second has passed. The next step ends at 3.1 s, just after the first poll at 3 s, and
    // the one after it at 6.1 s, just after the second.
    net.SetOffline(true);
    tw.Step(SecondsToFrames(2.1f));  // the poll at 3 s sees the loss
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(popup->activeSelf());
    tw.Step(SecondsToFrames(3.0f));  // the next one, 3 s later, reacts
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(desktop->CountEvents("offline_mode_ingame_popup_on"), 1);
    tw.Step(SecondsToFrames(2.5f));  // offline polls every second: no repeat
    EXPECT_EQ(lost, 1);
    net.SetOffline(false);
    // While offline the tracker polls every second, so 1.1 s is sure to contain one poll that sees
    // the connection return.
    tw.Step(SecondsToFrames(1.1f));
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(desktop->CountEvents("offline_mode_ingame_popup_off"), 1);
    FlightModeController::UnregisterFromInGameDisconnection();
    EXPECT_FALSE(guard->trackerRunning());
    net.SetOffline(true);
    // Eight seconds would hold polls at 3 s and 6 s, enough for a second report if the tracker
    // were still running.
    tw.Step(SecondsToFrames(8.0f));
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(FlightModeTest, ASecondControllerRemovesItself) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<FlightModeController>();
    EXPECT_TRUE(tw.log.Contains("Two Flight Mode Controllers Present In Scene"));
    // The duplicate logs its message when it is added, but its object is looked for only after a
    // step has carried out the removal.
    tw.Step();
    EXPECT_FALSE(tw.world().Find("Other"));
    EXPECT_EQ(FlightModeController::Instance(), guard);
}

TEST_F(FlightModeTest, AbsurdRemoteIntervalsAreBoundedInsteadOfSpinning) {
    // Both values are set before registering, because that call starts the tracker that uses them.
    // A negative or NaN wait could make a polling loop never let the frame end. NaN also fails
    // every ordered comparison, so a simple lower limit may miss it.
    guard->config->CheckConnectionInterval = -5.0f;
    guard->config->AutoReconnectInterval = std::nanf("");
    FlightModeController::RegisterToInGameDisconnection({}, {});
    net.SetOffline(true);
    tw.Step(SecondsToFrames(1.0f));
    // The popup is up within one second, whereas the three-second interval of the in-game test
    // would not have polled even once.
    EXPECT_TRUE(popup->activeSelf());
}

}  // namespace
}  // namespace drapa
