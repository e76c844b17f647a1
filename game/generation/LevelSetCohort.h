// LevelSetCohort: the level-set cohorts by name ("classic", "harder", "shorter", "vertical", "bonus",
// "pingpong"), for testers who want to play one set without writing a remote-configuration file.
// Depends on AbTestConfig.
#pragma once

#include <string_view>

namespace drapa {

struct AbTestConfig;

inline constexpr std::string_view kLevelSetCohorts[] = {"classic", "harder", "shorter",
                                                        "vertical", "bonus", "pingpong"};

// Sets the one level-set flag of `name` and clears the other four; false (nothing changed) when
// the name is not a cohort.
bool SetLevelSetCohort(AbTestConfig& config, std::string_view name);

}  // namespace drapa
