// LevelProgressPanel: slider choice, progress following and the debug jumps.
#include "game/ui/LevelProgressPanel.h"

#include "game/flow/LevelManager.h"

namespace drapa {

// Feeds the level tracker's progress into whichever of two sliders the panel is set to use. Awake
// shows that slider and wires the debug buttons; OnEnable subscribes to the level manager and
// OnDisable unsubscribes. Reads and writes of the fill all pass through Chosen, so a missing
// slider is handled in one place.
void LevelProgressPanel::Reflect(engine::TypeBuilder<LevelProgressPanel>& b) {
    b.Base<engine::ui::PimPanel>()
        .Field("progressSliderType", &LevelProgressPanel::progressSliderType)
        .Field("stageProgressSlider", &LevelProgressPanel::stageProgressSlider)
        .Field("fillProgressSlider", &LevelProgressPanel::fillProgressSlider)
        .Field("previousLevelButtonDEBUG", &LevelProgressPanel::previousLevelButtonDEBUG)
        .Field("nextLevelButtonDEBUG", &LevelProgressPanel::nextLevelButtonDEBUG)
        .Message("OnNextLevelClick", &LevelProgressPanel::OnNextLevelClick)
        .Message("OnPreviousLevelClick", &LevelProgressPanel::OnPreviousLevelClick);
}

// Null if the chosen reference is empty or the type holds a value outside the enum; Fill then
// gives 0 and SetFill does nothing.
ProgressSlider* LevelProgressPanel::Chosen() const {
    switch (progressSliderType) {
        case ProgressSliderType::Stage:
            return stageProgressSlider.Get();
        case ProgressSliderType::Fill:
            return fillProgressSlider.Get();
    }
    return nullptr;
}

float LevelProgressPanel::Fill() const {
    ProgressSlider* s = Chosen();
    return s ? s->Fill() : 0.0f;
}

void LevelProgressPanel::SetFill(float value) {
    if (ProgressSlider* s = Chosen()) s->SetFill(value);
}

void LevelProgressPanel::Awake() {
    const bool stage = progressSliderType == ProgressSliderType::Stage;
    const bool fill = progressSliderType == ProgressSliderType::Fill;
    // With any other type value both sliders keep the active state they came with.
    if (stage || fill) {
        if (StageProgressSlider* s = stageProgressSlider.Get()) s->gameObject()->SetActive(stage);
        if (FillProgressSlider* s = fillProgressSlider.Get()) s->gameObject()->SetActive(fill);
    }
    // The button listeners are not removed in this class, so they hold a checked reference and do
    // nothing once the panel is gone.
    engine::Ref<LevelProgressPanel> self(this);
    if (engine::ui::Button* b = nextLevelButtonDEBUG.Get())
        b->onClick.AddListener([self] {
            if (LevelProgressPanel* p = self.Get()) p->OnNextLevelClick();
        });
    if (engine::ui::Button* b = previousLevelButtonDEBUG.Get())
        b->onClick.AddListener([self] {
            if (LevelProgressPanel* p = self.Get()) p->OnPreviousLevelClick();
        });
}

void LevelProgressPanel::FollowProgress() {
    // The cast relies on OnEnable being the only place that fills levelManager_, always with a
    // LevelManager.
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get())) SetFill(lm->Progress());
}

void LevelProgressPanel::OnEnable() {
    LevelManager* lm = LevelManager::Instance();
    levelManager_ = lm;
    if (!lm) return;
    // Shows the current progress at once; otherwise the bar would keep its old fill until the next
    // change.
    FollowProgress();
    // These listeners capture the bare this pointer, so they must not outlive the enabled period;
    // their ids are kept for OnDisable.
    progressListener_ = lm->OnProgressChange().Add([this] { FollowProgress(); });
    levelListener_ = lm->OnLevelChange().Add([this] { FollowProgress(); });
}

void LevelProgressPanel::OnDisable() {
    // Unsubscribes from the manager remembered in OnEnable, not from Instance(), which could be a
    // different object by now. If the remembered one is gone there is nothing to remove.
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get())) {
        if (progressListener_) lm->OnProgressChange().Remove(progressListener_);
        if (levelListener_) lm->OnLevelChange().Remove(levelListener_);
    }
    // 0 stands for no listener, so a second disable removes nothing.
    progressListener_ = levelListener_ = 0;
    levelManager_.Reset();
}

void LevelProgressPanel::OnNextLevelClick() {
#ifndef NDEBUG
    if (LevelManager* lm = LevelManager::Instance()) {
        // The level is changed first, so that the restart applies to the new one. With NDEBUG
        // defined the body is empty and a click has no effect.
        lm->GoToNextLevelImmediate();
        lm->RestartLevel();
    }
#endif
}

void LevelProgressPanel::OnPreviousLevelClick() {
#ifndef NDEBUG
    if (LevelManager* lm = LevelManager::Instance()) {
        // Same order as for the next level: step back, then restart.
        lm->GoToPreviousLevelImmediate();
        lm->RestartLevel();
    }
#endif
}

}  // namespace drapa
