// FlightModeController: the gates, the tracker, the retry button's shake.
#include "platform/FlightModeController.h"

#include <algorithm>
#include <cmath>

#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/InternetReachability.h"
#include "engine/runtime/Time.h"

namespace drapa::Kelbo::PlaneModeFighter {

namespace {
// Keeps the player from playing offline once the remote settings say the guard applies. Awake
// claims the single instance and waits for those settings, from the SDK or from a fallback timer.
// TryStartGame then checks the connection at the start, while the tracker coroutine polls it
// during play. Both gates and the retry button use the same popup, and the tracker and the button
// share isCurrentlyOnline.
engine::Ref<FlightModeController> g_instance;

bool ReachableNow() {
    return engine::GetInternetReachability() != engine::NetworkReachability::NotReachable;
}

// Remote intervals are outside input: a zero, negative or absurd one must not spin or stall.
float Interval(float seconds) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.1. So
    // 0 gives 0.1, 3 stays 3 and 10000 becomes 3600.
    if (!(seconds >= 0.1f)) return 0.1f;
    return std::min(seconds, 3600.0f);
}
}  // namespace

void FlightModeController::Reflect(engine::TypeBuilder<FlightModeController>& b) {
    b.Field("PopUpBlocker", &FlightModeController::PopUpBlocker)
        .Field("popupTryAgainButton", &FlightModeController::popupTryAgainButton)
        .Message("ManualRetryConnection", &FlightModeController::ManualRetryConnection);
}

void FlightModeController::InitStateOnLoad() {
    g_instance.Reset();
}

FlightModeController* FlightModeController::Instance() {
    RegisterSingletonReset<FlightModeController>(&InitStateOnLoad);
    return g_instance.Get();
}

int FlightModeController::GameCount() {
    return Brask::GetGameCount();
}

void FlightModeController::Awake() {
    if (Instance() && Instance() != this) {
        engine::Log::Error("Two Flight Mode Controllers Present In Scene");
        engine::Destroy(gameObject());
        return;
    }
    // This must come before subscribing: the callback may run inside that call, and TakeConfig
    // does nothing while there is no instance.
    g_instance = this;
    // The defaults stand in until the settings arrive, so the start gate already works in between.
    config = FlightModeConfig{};
    engine::Ref<FlightModeController> self(this);
    // Set before the call because an SDK that is already initialised runs TakeConfig inside it,
    // which clears the flag; set afterwards, it would stay true.
    subscribed_ = true;
    initSubscription_ = Brask::SubscribeOnInitFinishedEvent([self] {
        if (FlightModeController* c = self.Get()) c->TakeConfig();
    });
    engine::DontDestroyOnLoad(gameObject());
    // The timer is needed only when the settings were not already taken during the subscription
    // above.
    if (!VSCompleted) StartCoroutine(FallbackWait());
    SetPopup(false);
}

void FlightModeController::Start() {
    if (engine::ui::RectTransform* b = popupTryAgainButton.Get()) popupTryAgainButtonAnchoredPos = b->anchoredPosition;
}

void FlightModeController::OnDestroy() {
    if (subscribed_) Brask::UnSubscribeOnInitFinishedEvent(initSubscription_);
    subscribed_ = false;
    // A duplicate destroyed by Awake also comes through here, and the test keeps it from clearing
    // the first controller's place.
    if (g_instance.Get() == this) g_instance.Reset();
}

engine::Routine FlightModeController::FallbackWait() {
    co_await engine::WaitForSeconds{kFallbackSeconds};
    if (!VSCompleted) TakeConfig();
}

void FlightModeController::TakeConfig() {
    // The SDK's event and the timer both lead here and the first one wins. If it is the timer, the
    // records delivered so far are used, and a later event changes nothing.
    if (!Instance() || VSCompleted) return;
    VSCompleted = true;
    config = Brask::GetItemOrDefault<FlightModeConfig>();
    if (subscribed_) Brask::UnSubscribeOnInitFinishedEvent(initSubscription_);
    subscribed_ = false;
}

bool FlightModeController::Applies() const {
    // With the default AllowedGames of 1, a count of 0 fails the test, so the very first game can
    // start offline.
    return config && config->FlightModeEnabled && GameCount() >= config->AllowedGames;
}

void FlightModeController::Send(const char* event) {
    Brask::TrackCustomEvent(event, {{"Game_count", std::to_string(GameCount())}}, "custom", analyticsProviders);
}

void FlightModeController::SetPopup(bool shown) {
    if (engine::GameObject* p = PopUpBlocker.Get()) p->SetActive(shown);
}

bool FlightModeController::popupShown() const {
    engine::GameObject* p = PopUpBlocker.Get();
    return p && p->activeSelf();
}

// --- the start gate ---

void FlightModeController::TryStartGame(const std::function<void()>& onStart) {
    FlightModeController* c = Instance();
    // Without a controller the game simply starts. When the gate holds, onStart is not kept, so
    // the player has to start again.
    if (c && c->Applies() && !ReachableNow()) {
        c->Send("offline_mode_popup");
        c->SetPopup(true);
        return;
    }
    if (onStart) onStart();
}

// --- the in-game tracker ---

void FlightModeController::RegisterToInGameDisconnection(std::function<void()> onDisconnected,
                                                         std::function<void()> onReconnected) {
    FlightModeController* c = Instance();
    if (!c || !c->config || !c->config->InGamePopupEnabled || !c->Applies()) return;
    // A running tracker is kept and only the callbacks are replaced, so two polls never run side
    // by side.
    if (!c->tracker_) c->tracker_ = c->StartCoroutine(c->Tracker());
    c->onInGameDisconnection = std::move(onDisconnected);
    c->onInGameReconnection = std::move(onReconnected);
}

void FlightModeController::UnregisterFromInGameDisconnection() {
    FlightModeController* c = Instance();
    if (!c || !c->config || !c->config->InGamePopupEnabled) return;
    // False keeps the reconnection callback silent, since leaving play is not a reconnection.
    c->HideInGamePopup(false);
    if (c->tracker_) c->StopCoroutine(c->tracker_);
    c->tracker_ = {};
    c->onInGameDisconnection = {};
    c->onInGameReconnection = {};
}

engine::Routine FlightModeController::Tracker() {
    // Real time: the quit dialog may have stopped the game's clock, the guard still watches.
    while (true) {
        const bool previous = isCurrentlyOnline;
        isCurrentlyOnline = ReachableNow();
        // A drop shows nothing on the poll that first sees it. With the default intervals the next
        // poll comes 3 seconds later and opens the popup only if the device is still offline; from
        // then on it polls every second.
        if (previous) {
            co_await engine::WaitForSecondsRealtime{Interval(config->CheckConnectionInterval)};
        } else if (isCurrentlyOnline) {
            // The popup may never have opened if the drop was short, and then there is no
            // reconnection to report.
            if (isInGamePopupOpen) HideInGamePopup(true);
            co_await engine::WaitForSecondsRealtime{Interval(config->CheckConnectionInterval)};
        } else {
            if (!isInGamePopupOpen) ShowInGamePopup();
            co_await engine::WaitForSecondsRealtime{Interval(config->AutoReconnectInterval)};
        }
    }
}

void FlightModeController::ShowInGamePopup() {
    Send("offline_mode_ingame_popup_on");
    isInGamePopupOpen = true;
    SetPopup(true);
    // The flag and the popup are set first, so the callback already finds the popup shown.
    if (onInGameDisconnection) onInGameDisconnection();
}

void FlightModeController::HideInGamePopup(bool playCallback) {
    Send("offline_mode_ingame_popup_off");
    isInGamePopupOpen = false;
    SetPopup(false);
    if (playCallback && onInGameReconnection) onInGameReconnection();
}

// --- the retry button ---

void FlightModeController::ManualRetryConnection() {
    // Storing the result here also tells the tracker: its next poll takes the online branch, so
    // the reconnection is not reported twice.
    isCurrentlyOnline = ReachableNow();
    if (isCurrentlyOnline) {
        HideInGamePopup(true);
        return;
    }
    if (shake_) {
        StopCoroutine(shake_);
        shake_ = {};
        // A shake stopped midway leaves the button off its place. It is put back before the new
        // shake reads its rest position, or repeated presses would make it drift.
        if (engine::ui::RectTransform* b = popupTryAgainButton.Get()) b->anchoredPosition = popupTryAgainButtonAnchoredPos;
    }
    shake_ = StartCoroutine(Shake());
}

engine::Routine FlightModeController::Shake() {
    engine::Ref<engine::ui::RectTransform> button = popupTryAgainButton;
    if (!button) co_return;
    const glm::vec2 rest = button->anchoredPosition;
    popupTryAgainButtonAnchoredPos = rest;
    float t = 0.0f;
    while (t < kShakeSeconds) {
        // The cosine swing starts at full amplitude and fades in a straight line to zero: halfway
        // through kShakeSeconds, half of the swing is left.
        const float x = std::lerp(kShakeAmplitude * std::cos(2.0f * float(M_PI) * t / kShakePeriod), 0.0f,
                                  t / kShakeSeconds);
        // The button is tested again on each pass because it may have been destroyed while the
        // coroutine waited for the frame.
        if (!button) co_return;
        button->anchoredPosition = rest + glm::vec2(x, 0.0f);
        co_await engine::WaitForNextFrame{};
        // Unscaled time lets the shake play while the game's clock is stopped.
        t += engine::Time::unscaledDeltaTime();
    }
    // The last drawn frame falls short of the end, so the exact rest position is set here.
    if (button) button->anchoredPosition = rest;
    shake_ = {};
}

}  // namespace drapa::Kelbo::PlaneModeFighter
