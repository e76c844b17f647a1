// PlayingPanel: the invincibility offer and the hand-over to the result screens.
#include "game/ui/PlayingPanel.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/ui/PanelManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/LosePanel.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/WinPanel.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

// Connects the running level to its result screens and runs the invincibility countdown. Win and
// lose events both end in HandOver, which closes this panel and opens the matching one. A watched
// video leads to GrantInvincibility, which sets the time and the computerInvinible flag;
// PanelUpdate then counts down until it switches the effect off.
void PlayingPanel::Reflect(engine::TypeBuilder<PlayingPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("FinishParticles", &PlayingPanel::FinishParticles)
        .Field("invincibleBtn", &PlayingPanel::invincibleBtn)
        .Field("videoIcon", &PlayingPanel::videoIcon)
        .Field("fillObj", &PlayingPanel::fillObj)
        .Field("fillImg", &PlayingPanel::fillImg)
        .Field("computerInvinible", &PlayingPanel::computerInvinible)
        .Field("invinibleTime", &PlayingPanel::invinibleTime)
        .Message("OnInvincibleClick", &PlayingPanel::OnInvincibleClick);
}

void PlayingPanel::OnInit() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    // Remembers the manager subscribed to, so that OnDestroy unsubscribes from that one and not
    // from whichever is current by then. With no manager nothing is registered, and the empty
    // reference makes OnDestroy do nothing.
    levelManager_ = lm;
    winListener_ = lm->OnLevelWin.Add([this] { HandOver(true); });
    loseListener_ = lm->OnLevelLose.Add([this] { HandOver(false); });
}

void PlayingPanel::OnDestroy() {
    // The listeners capture a raw this, so they must be removed before the panel is gone.
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get())) {
        lm->OnLevelWin.Remove(winListener_);
        lm->OnLevelLose.Remove(loseListener_);
    }
}

void PlayingPanel::HandOver(bool won) {
    // The result screen takes over; a countdown still running ends with the level.
    computerInvinible = false;
    Close();
    if (won) {
        engine::ui::PanelManager::Open<WinPanel>();
    } else {
        engine::ui::PanelManager::Open<LosePanel>();
    }
    for (const auto& p : FinishParticles)
        if (engine::ParticleSystem* ps = p.Get()) ps->Play();
}

void PlayingPanel::OnOpenEnd() {
    // Readiness is asked once per opening; a video that becomes ready later does not bring the
    // button up. The next two lines undo what an earlier grant left.
    SetShown(invincibleBtn, OrboManager::IsADReady(OrboVideoStr::upgrade_dj_mfzs, true));
    SetShown(fillObj, false);
    SetShown(videoIcon, true);
}

void PlayingPanel::OnInvincibleClick() {
    engine::Ref<PlayingPanel> self(this);
    OrboManager::ShowRewardVideo(OrboVideoStr::upgrade_dj_mfzs, [self](bool ok) {
        PlayingPanel* p = self.Get();
        // A video that ends after the level did grants nothing: the level it was for is over.
        if (!ok || !p || !p->IsOpen()) return;
        p->GrantInvincibility();
    });
}

void PlayingPanel::GrantInvincibility() {
    if (LevelManager* lm = LevelManager::Instance()) lm->ActInvinible();
    if (engine::ui::Image* fill = fillImg.Get()) fill->fillAmount = 1.0f;
    SetShown(fillObj, true);
    SetShown(videoIcon, false);
    // The time is set, not added: a second grant with 4 s left gives 10 s, not 14.
    invinibleTime = INVINCIBLE_SECONDS;
    computerInvinible = true;
}

void PlayingPanel::PanelUpdate() {
    if (!computerInvinible) return;
    invinibleTime -= engine::Time::deltaTime();
    // Expiry clears the flag first, so this branch runs once per grant. The button then stays
    // hidden until OnOpenEnd offers it again.
    if (invinibleTime <= 0.0f) {
        computerInvinible = false;
        if (LevelManager* lm = LevelManager::Instance()) lm->DisActInvinible();
        SetShown(invincibleBtn, false);
    }
    // With 7.5 s left the ring shows 7.5 / 10 = 0.75. The last step can fall below zero, for
    // example to -0.01, and is clamped to an empty ring.
    if (engine::ui::Image* fill = fillImg.Get()) fill->fillAmount = std::max(0.0f, invinibleTime) / INVINCIBLE_SECONDS;
}

}  // namespace drapa
