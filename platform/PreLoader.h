// PreLoader: the boot component whose static configuration records every remotely tuned part
// reads. The records start with their defaults; the boot routine (and --remote-config) replace
// them before the main scene is created. Depends on the five record types.
#pragma once

#include <string>
#include <string_view>

#include "game/generation/AbTestConfig.h"
#include "game/generation/DifficultyConfig.h"
#include "game/generation/EconomyRemoteConfig.h"
#include "game/generation/PitStopConfig.h"
#include "game/generation/ShopConfig.h"

namespace drapa {

class PreLoader {
public:
    static inline drapa::AbTestConfig AbTestConfig{};
    static inline drapa::EconomyRemoteConfig EconomyRemoteConfig{};
    static inline drapa::DifficultyConfig DifficultyConfig{};
    static inline drapa::ShopConfig ShopConfig{};
    static inline drapa::PitStopConfig PitStopConfig{};
    // Nesting bound of a remote configuration text; a deeper one is refused whole.
    static constexpr int kMaxDepth = 64;

    // Overwrites record fields from a JSON object keyed by record type name, for example
    // {"AbTestConfig": {"HarderLevels": true}, "DifficultyConfig": {"UseDifficulty": true}}.
    // Unknown record names and malformed parts are logged and skipped; the rest still applies.
    // Returns false when the text is not a JSON object at all (malformed, or nested deeper than
    // kMaxDepth); the log line gives the reason and the byte position, and every record keeps its values.
    static bool ApplyRemoteConfig(std::string_view jsonText, std::string_view source);
    // The same from a file; an unreadable file is logged and changes nothing.
    static bool ApplyRemoteConfigFile(const std::string& path);
    // Puts every record back to its defaults (tests, a fresh boot).
    static void ResetConfigs();
};

}  // namespace drapa
