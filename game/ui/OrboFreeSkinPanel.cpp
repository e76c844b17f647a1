// OrboFreeSkinPanel: the preview, the video and the delayed way out.
#include "game/ui/OrboFreeSkinPanel.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Routine.h"
#include "game/ui/ScreenObjects.h"
#include "game/ui/StartOfferLinks.h"
#include "platform/OrboManager.h"
#include "platform/OrboVideoStr.h"

namespace drapa {

// Ties the popup's life to its activation: OnEnable starts two independent coroutines, one for the
// decline button and one for the preview, and OnDisable stops both and removes what they built.
// Skin data, preview colouring and unlocking all go through FreeSkinLink's callbacks, so this
// panel never touches the shop itself.
void OrboFreeSkinPanel::Reflect(engine::TypeBuilder<OrboFreeSkinPanel>& b) {
    b.Field("preView", &OrboFreeSkinPanel::preView)
        .Field("giveUpBtn", &OrboFreeSkinPanel::giveUpBtn)
        .Field("tempObj", &OrboFreeSkinPanel::tempObj)
        .Field("previewStage", &OrboFreeSkinPanel::previewStage)
        .Field("skinNameText", &OrboFreeSkinPanel::skinNameText)
        .Message("OnVideoClick", &OrboFreeSkinPanel::OnVideoClick)
        .Message("ClosePanel", &OrboFreeSkinPanel::ClosePanel);
}

void OrboFreeSkinPanel::OnEnable() {
    SetShown(giveUpBtn, false);
    engine::Ref<engine::GameObject> giveUp = giveUpBtn;
    giveUpDelay_ = Invoke([giveUp] { SetShown(giveUp, true); }, GIVE_UP_DELAY);
    // Clears any copy still held in tempObj, so that two previews never stand under preView
    // together.
    DestroyPreview();
    preview_ = StartCoroutine(ShowPreview());
}

void OrboFreeSkinPanel::OnDisable() {
    StopCoroutine(giveUpDelay_);
    StopCoroutine(preview_);
    DestroyPreview();
    SetShown(previewStage, false);
}

// Resetting the reference makes a second call harmless; both OnEnable and OnDisable come through
// here.
void OrboFreeSkinPanel::DestroyPreview() {
    if (engine::GameObject* go = tempObj.Get()) engine::Destroy(go);
    tempObj.Reset();
}

// Suspends twice, and OnDisable can stop it at either point. The skin is asked for after the
// delay, so the answer is the one valid at that moment. A skin without a template still gets its
// name shown.
engine::Routine OrboFreeSkinPanel::ShowPreview() {
    co_await engine::WaitForSeconds{PREVIEW_DELAY};
    // Opened without a pre-selected skin (the start screen does not do that): an empty card.
    const std::optional<PreSelectedSkin> skin = FreeSkinLink::PreSelected();
    if (!skin) co_return;
    if (!skin->name.empty()) SetLabel(skinNameText, skin->name);
    engine::Transform* parent = preView.Get();
    if (!skin->previewTemplate || !parent) co_return;
    // Shown here, not as the popup is enabled: the stage moves itself onto the camera.
    SetShown(previewStage, true);
    engine::GameObject* copy = engine::Instantiate(skin->previewTemplate, parent);
    if (!copy) co_return;
    // Puts the copy exactly at preView, whatever position the template was saved with.
    copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy->SetActive(true);
    // Stored before the next wait, so that closing the popup during that frame still destroys the
    // copy.
    tempObj = copy;
    co_await engine::WaitForNextFrame{};
    // The copy may have gone during the wait, so tempObj is tested again.
    if (FreeSkinLink::ShowPreview && tempObj) FreeSkinLink::ShowPreview(tempObj.Get());
}

void OrboFreeSkinPanel::OnVideoClick() {
    engine::Ref<OrboFreeSkinPanel> self(this);
    OrboManager::ShowRewardVideo(OrboVideoStr::skin_mfzs, [self](bool ok) {
        if (!ok) return;  // the popup stays for another try
        // This condition does the unlocking itself; the slot is tested first because it may be
        // unset. On failure only the success text is skipped, and the popup still closes.
        if (!FreeSkinLink::UnlockAndWear || !FreeSkinLink::UnlockAndWear()) {
            engine::Log::Warning("OrboFreeSkinPanel: the video was watched but the shop had no skin to unlock");
        } else {
            OrboManager::ShowFloatText("成功解锁!");
        }
        if (OrboFreeSkinPanel* p = self.Get()) p->ClosePanel();
    });
}

void OrboFreeSkinPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace drapa
