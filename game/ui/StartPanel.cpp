// StartPanel: the first touch, the level text and the between-level popups.
#include "game/ui/StartPanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputManager.h"
#include "game/ui/FreeSkinShopLink.h"
#include "game/ui/OfflineGiftEconomyLink.h"
#include "game/ui/PlayingPanel.h"
#include "game/ui/ScoreManager.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartOfferLinks.h"
#include "platform/FlightModeController.h"
#include "platform/OrboGameEvent.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

void StartPanel::Reflect(engine::TypeBuilder<StartPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("BestScoreText", &StartPanel::BestScoreText)
        .Field("LevelText", &StartPanel::LevelText)
        .Field("freeSkinPanel", &StartPanel::freeSkinPanel)
        .Field("extraBallPanel", &StartPanel::extraBallPanel);
}

void StartPanel::Awake() {
    // The free-skin offer asks the shop, unless something else answers already.
    if (!FreeSkinLink::GetPreSelected) WireFreeSkinLinkToShop();
    // The run's offline gift is offered here, by the start screen, and nowhere else.
    if (!OfflineGiftLink::CheckOfflineGift) WireOfflineGiftLinkToEconomy();
    // The level is built over several frames; a touch before it is done would start half a road.
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    levelManager_ = lm;
    initListener_ = lm->OnLevelInit.Add([this] {
        levelReady_ = false;
        levelUnderWay_ = false;
        UpdateLayout();
    });
    generatedListener_ = lm->OnLevelGenerated.Add([this] {
        levelReady_ = true;
        if (popupCheckPending_ && isActiveAndEnabled()) {
            popupCheckPending_ = false;
            CheckPopupPanel();
        }
    });
    startListener_ = lm->OnLevelStart.Add([this] { levelUnderWay_ = true; });
}

void StartPanel::OnDestroy() {
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get())) {
        lm->OnLevelInit.Remove(initListener_);
        lm->OnLevelGenerated.Remove(generatedListener_);
        lm->OnLevelStart.Remove(startListener_);
    }
}

void StartPanel::OnEnable() {
    OrboManager::ShowBanner();
    pushListener_ = OrboGameEvent::checkPush.Add([] { OrboManager::SetPushItem(true); });
    OrboManager::CheckAndShowPush();
    OrboManager::ReportHomeShown();
    SetShown(freeSkinPanel, false);
    SetShown(extraBallPanel, false);
    if (OfflineGiftLink::HidePanel) OfflineGiftLink::HidePanel();
    UpdateLayout();
    // A popup waits for the level behind it to be built: the scene's other objects (the economy
    // that holds the gift) are there by then, and the screen is ready for the touch.
    popupCheckPending_ = !levelReady_;
    if (!popupCheckPending_) CheckPopupPanel();
}

void StartPanel::OnDisable() {
    popupCheckPending_ = false;
    OrboManager::SetPushItem(false);
    OrboGameEvent::checkPush.Remove(pushListener_);
    pushListener_ = 0;
}

void StartPanel::CheckPopupPanel() {
    StartPopupInputs in;
    if (LevelManager* lm = LevelManager::Instance()) in.level = lm->Level();
    in.offlineGift = OfflineGiftLink::Check();
    in.levelPlayed = OrboManager::FightToMianView;
    // Readiness is asked only where the level number calls for the offer (asking reports it).
    const bool giftLevel = in.level > 0 && (in.level + 2) % 5 == 0;
    const bool skinLevel = in.level > 0 && in.level % 5 == 0;
    if (in.offlineGift <= 0 && in.levelPlayed) {
        in.giftVideoReady = giftLevel && OrboManager::IsADReady(OrboVideoStr::gift_mfzs, true);
        in.hasPreSelectedSkin = skinLevel && !in.giftVideoReady && FreeSkinLink::PreSelected().has_value();
        in.skinVideoReady = in.hasPreSelectedSkin && OrboManager::IsADReady(OrboVideoStr::skin_mfzs, true);
    }
    lastPopup_ = ChooseStartPopup(in);
    if (lastPopup_ != StartPopup::OfflineGift && in.levelPlayed) OrboManager::FightToMianView = false;
    switch (lastPopup_) {
        case StartPopup::ExtraBalls:
            SetShown(extraBallPanel, true);
            break;
        case StartPopup::FreeSkin:
            SetShown(freeSkinPanel, true);
            break;
        case StartPopup::OfflineGift:
            if (OfflineGiftLink::ShowPanel) OfflineGiftLink::ShowPanel(in.offlineGift);
            break;
        case StartPopup::None:
            break;
    }
}

void StartPanel::UpdateLayout() {
    if (LevelManager* lm = LevelManager::Instance()) SetLabel(LevelText, "关卡 " + std::to_string(lm->Level()));
}

void StartPanel::OnOpen() {
    // A level under way has been started from here already.
    if (levelUnderWay_) {
        engine::Log::Warning("StartPanel: the level is under way; the start screen stays closed");
        CloseImmediately();
        return;
    }
    if (InputManager* input = InputManager::Instance()) {
        inputManager_ = input;
        touchListener_ = input->AddOnInputStart([this](glm::vec2 inches) { OnTouch(inches); });
    }
}

void StartPanel::OnClose() {
    if (auto* input = static_cast<InputManager*>(inputManager_.Get())) input->RemoveOnInputStart(touchListener_);
    inputManager_.Reset();
    touchListener_ = 0;
}

void StartPanel::OnTouch(glm::vec2) {
    // Hidden with the main UI (the shop covers it), the screen is not there to be touched.
    if (!levelReady_ || state() != engine::ui::PanelState::Open || !isActiveAndEnabled()) return;
    // A popup on top takes the screen: it is closed by its own buttons.
    if (IsShown(freeSkinPanel) || IsShown(extraBallPanel) || OfflineGiftLink::Shown()) return;
    StartGame();
}

void StartPanel::StartGame() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !lm->IsNotPlaying()) return;
    // Without a connection the offline guard holds the start behind its popup; the next touch
    // asks again.
    engine::Ref<StartPanel> self(this);
    Kelbo::PlaneModeFighter::FlightModeController::TryStartGame([self] {
        StartPanel* panel = self.Get();
        LevelManager* levels = LevelManager::Instance();
        if (!panel || !panel->IsOpen() || !levels || !levels->IsNotPlaying()) return;
        panel->Close();
        engine::ui::PanelManager::Open<PlayingPanel>();
        levels->StartLevel();
    });
}

}  // namespace drapa
