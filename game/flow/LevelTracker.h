// LevelTracker: the level number (1-based, stored under preference "Level") and the progress through
// the current level. Depends on engine/core/Event, engine/runtime/PreferenceStore.
#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace drapa {

class LevelTracker {
public:
    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr std::string_view LEVEL_PLAYER_PREFS_KEY = "Level";

    LevelTracker();

    // Reads the stored level number.
    void Initialize();

    int Level() const { return level; }
    // 0 and below are ignored; otherwise stored, written to the preference store, announced.
    void SetLevel(int value);
    float Progress() const { return progress; }
    // Clamped to 0..1 and announced, also when unchanged.
    void SetProgress(float value);

    engine::Event<> OnLevelChange;
    engine::Event<> OnProgressChange;

private:
    int level = DEFAULT_LEVEL;
    float progress = 0.0f;
};

}  // namespace drapa
