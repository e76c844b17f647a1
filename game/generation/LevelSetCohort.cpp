// LevelSetCohort: cohort names to level-set flags.
#include "game/generation/LevelSetCohort.h"

#include <string>

#include "game/generation/AbTestConfig.h"

namespace drapa {

// Finds the name's index in kLevelSetCohorts and uses it in flags, so both arrays must keep the
// same order. The null entry is "classic", which leaves all five flags off. ABName changes only on
// a match.
bool SetLevelSetCohort(AbTestConfig& c, std::string_view name) {
    bool* const flags[] = {nullptr, &c.HarderLevels, &c.ShorterLevels, &c.VerticalLevels, &c.BonusLevel,
                           &c.PingPongLevels};
    for (size_t i = 0; i < std::size(kLevelSetCohorts); ++i) {
        if (kLevelSetCohorts[i] != name) continue;
        for (bool* f : flags)
            if (f) *f = false;
        if (flags[i]) *flags[i] = true;
        c.ABName = std::string(name);
        return true;
    }
    return false;
}

}  // namespace drapa
