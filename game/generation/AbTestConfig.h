// AbTestConfig: the A/B cohort switches read across the game (level set, extra pieces, sounds,
// indicators, buttons). Defaults are the control cohort; a remote record overwrites by field name.
// Depends on Reflection.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace drapa {

// A plain set of switches with in-class defaults, and a Reflect that binds each member to a name
// of the same spelling. Untouched, it has RVAtStart, ShowSettingsButton and UseSounds on and the
// other switches off. The level-set switches are independent bools, so several can be true at
// once, and ABTestGenerator's order of tests decides between them.
struct AbTestConfig {
    static constexpr const char* kTypeName = "AbTestConfig";

    bool HarderLevels = false;
    bool AlternativeLevelEndWheel = false;
    bool NewObstacles_Tube_GlassBall = false;
    bool BreakableObstacle = false;
    bool SplitObstacle = false;
    bool RVAtStart = true;
    bool ChangeOfRythmInLevels = false;
    bool ShorterLevels = false;
    bool ShowIndicator = false;
    bool ShowSettingsButton = true;
    bool UseSounds = true;
    bool SwitchPositions = false;
    bool HapticButtons = false;
    bool VerticalLevels = false;
    bool BonusLevel = false;
    // The level-set choice and the piece updaters go by the bools, so changing this text alone
    // leaves both as they were.
    std::string ABName = "Control";
    bool PingPongLevels = false;

    static void Reflect(engine::TypeBuilder<AbTestConfig>& b) {
        // These strings are the names a record is matched against. Keep each one, spelling
        // included, when a member is renamed, and add an entry for a new switch or no record can
        // reach it.
        b.Field("HarderLevels", &AbTestConfig::HarderLevels)
            .Field("AlternativeLevelEndWheel", &AbTestConfig::AlternativeLevelEndWheel)
            .Field("NewObstacles_Tube_GlassBall", &AbTestConfig::NewObstacles_Tube_GlassBall)
            .Field("BreakableObstacle", &AbTestConfig::BreakableObstacle)
            .Field("SplitObstacle", &AbTestConfig::SplitObstacle)
            .Field("RVAtStart", &AbTestConfig::RVAtStart)
            .Field("ChangeOfRythmInLevels", &AbTestConfig::ChangeOfRythmInLevels)
            .Field("ShorterLevels", &AbTestConfig::ShorterLevels)
            .Field("ShowIndicator", &AbTestConfig::ShowIndicator)
            .Field("ShowSettingsButton", &AbTestConfig::ShowSettingsButton)
            .Field("UseSounds", &AbTestConfig::UseSounds)
            .Field("SwitchPositions", &AbTestConfig::SwitchPositions)
            .Field("HapticButtons", &AbTestConfig::HapticButtons)
            .Field("VerticalLevels", &AbTestConfig::VerticalLevels)
            .Field("BonusLevel", &AbTestConfig::BonusLevel)
            .Field("ABName", &AbTestConfig::ABName)
            .Field("PingPongLevels", &AbTestConfig::PingPongLevels);
    }
};

}  // namespace drapa
