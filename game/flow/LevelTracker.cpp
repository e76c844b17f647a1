// LevelTracker: level number persistence.
#include "game/flow/LevelTracker.h"

#include <algorithm>
#include <string>

#include "engine/runtime/PreferenceStore.h"

namespace drapa {

LevelTracker::LevelTracker() {
    // Firing never meets an empty list.
    OnLevelChange.Add([] {});
    OnProgressChange.Add([] {});
}

void LevelTracker::Initialize() {
    level = engine::PreferenceStore::Global().GetInt(std::string(LEVEL_PLAYER_PREFS_KEY), DEFAULT_LEVEL);
    if (level < 1) level = DEFAULT_LEVEL;  // a stored 0 or below never makes a level
}

void LevelTracker::SetLevel(int value) {
    if (value <= 0) return;
    level = value;
    engine::PreferenceStore::Global().SetInt(std::string(LEVEL_PLAYER_PREFS_KEY), value);
    OnLevelChange.Fire();
}

void LevelTracker::SetProgress(float value) {
    progress = std::clamp(value, 0.0f, 1.0f);
    OnProgressChange.Fire();
}

}  // namespace drapa
