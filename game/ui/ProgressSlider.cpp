// ProgressSlider: level labels.
#include "game/ui/ProgressSlider.h"

#include <string>

#include "game/flow/LevelManager.h"

namespace drapa {

// Keeps the current and next level numbers on two labels, refreshed on enable and on every level
// change while enabled.
void ProgressSlider::Reflect(engine::TypeBuilder<ProgressSlider>& b) {
    b.Field("currentLevelIndicator", &ProgressSlider::currentLevelIndicator)
        .Field("nextLevelIndicator", &ProgressSlider::nextLevelIndicator);
}

void ProgressSlider::UpdateLevelLabels() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    const int level = lm->Level();
    if (engine::ui::Text* t = currentLevelIndicator.Get()) t->SetText(std::to_string(level));
    // At level 7 the labels read 7 and 8. Either label may be missing without affecting the other.
    if (engine::ui::Text* t = nextLevelIndicator.Get()) t->SetText(std::to_string(level + 1));
}

void ProgressSlider::OnEnable() {
    UpdateLevelLabels();
    LevelManager* lm = LevelManager::Instance();
    // Remembered so that OnDisable removes the listener from the same manager it was added to.
    levelManager_ = lm;
    if (lm) levelListener_ = lm->OnLevelChange().Add([this] { UpdateLevelLabels(); });
}

void ProgressSlider::OnDisable() {
    if (auto* lm = static_cast<LevelManager*>(levelManager_.Get()); lm && levelListener_)
        lm->OnLevelChange().Remove(levelListener_);
    // Cleared along with the reference, so a repeated disable finds nothing to remove and the next
    // enable starts afresh.
    levelListener_ = 0;
    levelManager_.Reset();
}

}  // namespace drapa
