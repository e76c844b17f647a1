// OrboExtraBallPanel: the video, the balls and the delayed way out.
#include "game/ui/OrboExtraBallPanel.h"

#include "game/flow/LevelController.h"
#include "game/player/DrapaBehaviour.h"
#include "game/ui/ScreenObjects.h"
#include "platform/OrboGameEvent.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

// Runs the offer from activation to closing: enabling hides the decline button and starts its
// timer, and disabling stops it. A watched video adds the balls, fires addFreeBall and deactivates
// the popup, which leads back through OnDisable.
void OrboExtraBallPanel::Reflect(engine::TypeBuilder<OrboExtraBallPanel>& b) {
    b.Field("giveUpBtn", &OrboExtraBallPanel::giveUpBtn)
        .Message("OnVideoClick", &OrboExtraBallPanel::OnVideoClick)
        .Message("ClosePanel", &OrboExtraBallPanel::ClosePanel);
}

void OrboExtraBallPanel::OnEnable() {
    SetShown(giveUpBtn, false);
    engine::Ref<engine::GameObject> giveUp = giveUpBtn;
    giveUpDelay_ = Invoke([giveUp] { SetShown(giveUp, true); }, GIVE_UP_DELAY);
}

void OrboExtraBallPanel::OnDisable() {
    // Closed at 1.5 s and reopened at once, a timer left running would show the button after 0.5 s
    // instead of 2.
    StopCoroutine(giveUpDelay_);
}

void OrboExtraBallPanel::OnVideoClick() {
    // The callback may outlive the popup, so it goes through a Ref and tests it before closing.
    engine::Ref<OrboExtraBallPanel> self(this);
    OrboManager::ShowRewardVideo(OrboVideoStr::gift_mfzs, [self](bool ok) {
        if (!ok) return;  // the popup stays for another try
        LevelController* controller = LevelController::Instance();
        if (DrapaBehaviour* drapa = controller ? controller->CurrentDrapa() : nullptr) drapa->AddBalls(EXTRA_BALLS);
        OrboGameEvent::addFreeBall.Fire();
        if (OrboExtraBallPanel* p = self.Get()) p->ClosePanel();
        OrboManager::ShowFloatText("增加球数!");
    });
}

void OrboExtraBallPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace drapa
