// OfflinePanel: showing the gift, collecting it once or doubled by a video.
#include "game/meta/OfflinePanel.h"

#include <string>

#include "engine/core/World.h"
#include "game/meta/CoinsManager.h"
#include "game/meta/UpgradeManager.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

namespace {
// Carries the offline gift from UpgradeManager to the player. OfferGift asks for the amount,
// ShowGift finds the popup, and ShowPanel stores the amount and sets up the buttons. Both buttons
// end in GetGift, which pays and closes. giftCount links these steps: above zero it is a gift
// still to be collected.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void OfflinePanel::Reflect(engine::TypeBuilder<OfflinePanel>& b) {
    b.Field("countTxt", &OfflinePanel::countTxt)
        .Field("videoBtn", &OfflinePanel::videoBtn)
        .Field("norBtn", &OfflinePanel::norBtn)
        .Message("OnVideoClick", &OfflinePanel::OnVideoClick)
        .Message("OnNorClick", &OfflinePanel::OnNorClick);
}

int OfflinePanel::OfferGift() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) return 0;
    const int gift = manager->CheckOfflineGift();
    if (gift > 0) ShowGift(gift);
    return gift;
}

OfflinePanel* OfflinePanel::Find() {
    return engine::FindObjectOfType<OfflinePanel>(true);
}

void OfflinePanel::ShowGift(int gift) {
    if (gift <= 0) return;
    if (OfflinePanel* panel = Find()) {
        panel->ShowPanel(gift);
        return;
    }
    // No popup to offer it on: the player still gets what the time away earned.
    if (UpgradeManager* manager = UpgradeManager::Instance()) manager->CollectOfflineGift(gift);
}

void OfflinePanel::ShowPanel(int val) {
    gameObject()->SetActive(true);
    giftCount = val;
    if (engine::ui::Text* t = countTxt.Get()) t->SetText("+" + std::to_string(val));
    // A timer left from an earlier showing would reveal the plain button too soon in this one.
    if (delayed_) StopCoroutine(delayed_);
    delayed_ = {};
    if (OrboManager::IsADReady(OrboVideoStr::extra_mfzs, true)) {
        SetShown(videoBtn, true);
        SetShown(norBtn, false);
        // The timer holds its own reference to the button, and SetShown skips it if the object is
        // gone.
        engine::Ref<engine::GameObject> nor = norBtn;
        delayed_ = Invoke([nor] { SetShown(nor, true); }, NORMAL_BUTTON_DELAY);
    } else {
        SetShown(videoBtn, false);
        SetShown(norBtn, true);
    }
}

void OfflinePanel::OnEnable() {
    OrboManager::ShowNativeAd();
}

void OfflinePanel::OnDisable() {
    if (delayed_) StopCoroutine(delayed_);
    delayed_ = {};
    OrboManager::HideNativeAd();
}

void OfflinePanel::OnNorClick() {
    GetGift(giftCount);
}

void OfflinePanel::OnVideoClick() {
    // The video may finish after the popup is destroyed, so the callback checks a reference
    // instead of using this.
    engine::Ref<OfflinePanel> self(this);
    OrboManager::ShowRewardVideo(OrboVideoStr::extra_mfzs, [self](bool ok) {
        OfflinePanel* p = self.Get();
        // The amount is read when the video ends: 40 pays 80, and a gift already collected reads
        // 0, which GetGift refuses.
        if (ok && p) p->GetGift(AddClamped(p->giftCount, p->giftCount));
    });
}

void OfflinePanel::GetGift(int v) {
    // One collect per showing: a second tap on a closing popup pays nothing.
    if (giftCount <= 0) return;
    giftCount = 0;
    if (UpgradeManager* manager = UpgradeManager::Instance()) manager->CollectOfflineGift(v);
    // Deactivating also runs OnDisable, which stops the timer and hides the native ad.
    gameObject()->SetActive(false);
}

}  // namespace drapa
