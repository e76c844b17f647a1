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
    // Far beyond what a player reaches (a level a minute for two months); a higher number comes
    // from a broken or edited store, and the level walk's time grows with it.
    static constexpr int MAX_LEVEL = 100000;

    LevelTracker();

    // Reads the stored level number; one out of 1..MAX_LEVEL is clamped with a warning.
    void Initialize();

    int Level() const { return level; }
    // 0 and below are ignored; above MAX_LEVEL is MAX_LEVEL; otherwise stored, written to the
    // preference store, announced.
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
