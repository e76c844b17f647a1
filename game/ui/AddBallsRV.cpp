// AddBallsRV: readiness at each level awake, the label and the video.
#include "game/ui/AddBallsRV.h"

#include <string>

#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/player/DrapaBehaviour.h"
#include "game/ui/ScreenObjects.h"
#include "platform/Brask.h"
#include "platform/OrboGameEvent.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"
#include "platform/PreLoader.h"

namespace drapa {

// Runs a button that gives the current drapa a refresh in return for a rewarded video. Each level
// awake shows or hides the button by ad readiness and rewrites its label; a click plays the video,
// and its callback applies the refresh and hides the button. Two subscriptions have different
// lifetimes: level awake lasts from Awake to OnDestroy, the free-ball event only from OnEnable to
// OnDisable.
void AddBallsRV::Reflect(engine::TypeBuilder<AddBallsRV>& b) {
    b.Field("BallsCountText", &AddBallsRV::BallsCountText)
        .Field("numberOfColumnsToAddOnRv", &AddBallsRV::numberOfColumnsToAddOnRv)
        .Field("videoNotReadyPopupTemplate", &AddBallsRV::videoNotReadyPopupTemplate)
        .Field("LoadingObject", &AddBallsRV::LoadingObject)
        .Message("OnClick", &AddBallsRV::OnClick);
}

// The game count minimum is inclusive: with a minimum of 3, a count of 2 hides the button and 3
// leaves it as it is.
void AddBallsRV::Awake() {
    if (!PreLoader::AbTestConfig.RVAtStart ||
        Brask::GetGameCount() < PreLoader::EconomyRemoteConfig.RVAtStartMinGameCount)
        gameObject()->SetActive(false);
    // Kept for the run: the button decides at every level awake, hidden or not.
    if (LevelManager* lm = LevelManager::Instance()) {
        levelManager_ = lm;
        // The handler captures a bare this, so it has to be removed before the component goes
        // away; OnDestroy does that with the stored id.
        awakeListener_ = lm->OnLevelAwake.Add([this] { OnLevelAwake(); });
    }
}

// The static cast holds because Awake stores a LevelManager in this handle; an empty handle skips
// the removal.
void AddBallsRV::OnDestroy() {
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get())) lm->OnLevelAwake.Remove(awakeListener_);
}

void AddBallsRV::OnEnable() {
    engine::Ref<engine::GameObject> self(gameObject());
    freeBallListener_ = OrboGameEvent::addFreeBall.Add([self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

void AddBallsRV::OnDisable() {
    OrboGameEvent::addFreeBall.Remove(freeBallListener_);
    freeBallListener_ = 0;
}

// With 3 columns to add and a start length of 10 the number shown is 30; without a drapa the
// caller passes 0 and it shows 0.
std::string AddBallsRV::CountText(int startLength) const {
    return "+ " + std::to_string(numberOfColumnsToAddOnRv * startLength) + " 球";
}

void AddBallsRV::OnLevelAwake() {
    gameObject()->SetActive(OrboManager::IsADReady(OrboVideoStr::dj_mfzs, true));
    LevelController* controller = LevelController::Instance();
    DrapaBehaviour* drapa = controller ? controller->CurrentDrapa() : nullptr;
    SetLabel(BallsCountText, CountText(drapa ? drapa->StartLength : 0));
}

void AddBallsRV::Update() {
    SetShown(LoadingObject, !Brask::IsRewardedVideoAvailable());
}

void AddBallsRV::OnClick() {
    engine::Ref<engine::GameObject> self(gameObject());
    OrboManager::ShowRewardVideo(OrboVideoStr::dj_mfzs, [self](bool ok) {
        // A failed video leaves both the drapa and the button as they were.
        if (!ok) return;
        // Looked up when the video ends, not at the click, so the refresh goes to the drapa that
        // is current then.
        LevelController* controller = LevelController::Instance();
        if (DrapaBehaviour* drapa = controller ? controller->CurrentDrapa() : nullptr) drapa->RefreshWithRV();
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

}  // namespace drapa
