// OfflinePanel: the offline-gift popup. It shows "+N" diamonds earned while the game was closed,
// a plain collect button and, when a video is ready, a "double it" button (the plain one joins it
// after 2 s). Collecting pays through UpgradeManager (kill-safe) and restarts the time writer; a
// failed video leaves the popup as it was. A native ad shows while it is open.
// OfferGift() offers the run's gift where no start screen does (the start screen asks itself).
// Depends on UpgradeManager, OrboManager, Text.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"
#include "engine/ui/Text.h"

namespace drapa {

class OfflinePanel : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OfflinePanel";
    static constexpr float NORMAL_BUTTON_DELAY = 2.0f;

    engine::Ref<engine::ui::Text> countTxt;
    engine::Ref<engine::GameObject> videoBtn;
    engine::Ref<engine::GameObject> norBtn;
    int giftCount = 0;

    static void Reflect(engine::TypeBuilder<OfflinePanel>& b);

    // Asks UpgradeManager for the gift of this run and, when there is one, shows it on the scene's
    // popup (found even while hidden). Returns the gift (0: nothing shown).
    static int OfferGift();
    // Shows `gift` on the scene's popup (found even while hidden), or pays it straight away when the
    // scene has none.
    static void ShowGift(int gift);
    // The scene's popup, shown or hidden (null: none).
    static OfflinePanel* Find();
    // The popup is on screen with a gift not yet collected.
    bool HoldsGift() const { return giftCount > 0 && gameObject()->activeInHierarchy(); }

    void ShowPanel(int val);
    void OnVideoClick();
    void OnNorClick();

    void OnEnable() override;
    void OnDisable() override;

private:
    void GetGift(int v);

    engine::Coroutine delayed_;
};

}  // namespace drapa
