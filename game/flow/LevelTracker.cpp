// LevelTracker: level number persistence.
#include "game/flow/LevelTracker.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/PreferenceStore.h"

namespace drapa {

// Keeps the level number and progress within their ranges and announces changes. Initialize loads
// the number from the preference store, SetLevel writes it back on each accepted change, and
// progress stays in memory only. Initialize must run before Level is read, or the default is
// returned.
LevelTracker::LevelTracker() {
    // Firing never meets an empty list.
    OnLevelChange.Add([] {});
    OnProgressChange.Add([] {});
}

void LevelTracker::Initialize() {
    const int stored =
        engine::PreferenceStore::Global().GetInt(std::string(LEVEL_PLAYER_PREFS_KEY), DEFAULT_LEVEL);
    // A stored 0 becomes 1 and 250000 becomes 100000. The corrected number is written back, so the
    // warning does not recur at the next start.
    level = std::clamp(stored, 1, MAX_LEVEL);
    if (level != stored) {
        engine::Log::Warning("LevelTracker: the stored level " + std::to_string(stored) + " is outside 1.." +
                             std::to_string(MAX_LEVEL) + "; playing level " + std::to_string(level));
        engine::PreferenceStore::Global().SetInt(std::string(LEVEL_PLAYER_PREFS_KEY), level);
    }
}

void LevelTracker::SetLevel(int value) {
    if (value <= 0) return;
    if (value > MAX_LEVEL) {
        engine::Log::Warning("LevelTracker: level " + std::to_string(value) + " is beyond the last level " +
                             std::to_string(MAX_LEVEL) + "; staying there");
        value = MAX_LEVEL;
    }
    level = value;
    engine::PreferenceStore::Global().SetInt(std::string(LEVEL_PLAYER_PREFS_KEY), value);
    // Fired last, so listeners find the new number both in Level and in the store.
    OnLevelChange.Fire();
}

void LevelTracker::SetProgress(float value) {
    progress = std::clamp(value, 0.0f, 1.0f);
    OnProgressChange.Fire();
}

}  // namespace drapa
