// FlightModeController: the offline guard. It keeps players from playing without an internet
// connection (ads need one) through two gates: the start gate (TryStartGame, the start screen's
// first touch: offline, a full-screen popup shows instead and the level does not start) and the
// in-game tracker (while registered, the connection is polled on real time and the same popup
// covers the game while it is lost). The popup's retry button shakes while still offline.
// Both gates apply only once the game count (Brask_GameCount) reaches AllowedGames.
// One controller per run, kept across scene loads. Depends on Brask, FlightModeConfig,
// engine/device reachability, engine/ui.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "platform/Brask.h"
#include "platform/FlightModeConfig.h"

namespace drapa::Kelbo::PlaneModeFighter {

class FlightModeController : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FlightModeController";
    static constexpr float kFallbackSeconds = 3.0f;
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakePeriod = 0.15f;
    static constexpr float kShakeAmplitude = 40.0f;

    engine::Ref<engine::GameObject> PopUpBlocker;
    engine::Ref<engine::ui::RectTransform> popupTryAgainButton;

    std::optional<FlightModeConfig> config;
    bool isCurrentlyOnline = true;
    bool isInGamePopupOpen = false;
    std::function<void()> onInGameDisconnection, onInGameReconnection;
    glm::vec2 popupTryAgainButtonAnchoredPos{0.0f};
    bool VSCompleted = false;
    std::vector<AnalyticsProvider> analyticsProviders{AnalyticsProvider::GameAnalytics, AnalyticsProvider::Brask,
                                                      AnalyticsProvider::Mixpanel};

    static void Reflect(engine::TypeBuilder<FlightModeController>& b);
    static FlightModeController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void TryStartGame(const std::function<void()>& onStart);
    static void RegisterToInGameDisconnection(std::function<void()> onDisconnected, std::function<void()> onReconnected);
    static void UnregisterFromInGameDisconnection();
    void ManualRetryConnection();

    bool trackerRunning() const { return bool(tracker_); }
    bool shaking() const { return bool(shake_); }
    bool popupShown() const;
    static int GameCount();
    static void InitStateOnLoad();

private:
    void TakeConfig();
    engine::Routine FallbackWait();
    engine::Routine Tracker();
    engine::Routine Shake();
    void ShowInGamePopup();
    void HideInGamePopup(bool playCallback);
    void SetPopup(bool shown);
    void Send(const char* event);
    bool Applies() const;

    engine::Coroutine tracker_, shake_;
    Brask::InitId initSubscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace drapa::Kelbo::PlaneModeFighter
