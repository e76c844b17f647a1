// UpgradeButtonsPanel: following the level state.
#include "game/meta/UpgradeButtonsPanel.h"

#include "game/flow/LevelManager.h"

namespace drapa {

// Shows Content while the level manager reports that play has not begun. OnEnable subscribes to
// level init (show) and level start (hide), then applies the present state; OnDisable removes both
// listeners from the manager remembered in levels_.
void UpgradeButtonsPanel::OnEnable() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) {
        Show(false);
        return;
    }
    levels_ = lm;
    engine::Ref<UpgradeButtonsPanel> self(this);
    auto alive = [self] { return bool(self); };
    initListener_ = lm->OnLevelInit.Add(
        [self] {
            if (UpgradeButtonsPanel* p = self.Get()) p->Show(true);
        },
        alive);
    startListener_ = lm->OnLevelStart.Add(
        [self] {
            if (UpgradeButtonsPanel* p = self.Get()) p->Show(false);
        },
        alive);
    // Catches up with an init or start raised before this panel was enabled, which its listeners
    // did not hear.
    Show(lm->IsNotPlaying());
}

void UpgradeButtonsPanel::OnDisable() {
    if (auto* lm = static_cast<LevelManager*>(levels_.Get())) {
        lm->OnLevelInit.Remove(initListener_);
        lm->OnLevelStart.Remove(startListener_);
    }
    levels_.Reset();
    initListener_ = startListener_ = 0;
}

void UpgradeButtonsPanel::Show(bool shown) {
    if (engine::GameObject* c = Content.Get()) c->SetActive(shown);
}

}  // namespace drapa
