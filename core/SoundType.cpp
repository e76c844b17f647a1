// SoundType: names of the sound kinds.
#include "core/SoundType.h"

namespace drapa {

std::optional<SoundType> ParseSoundType(std::string_view name) {
    // The match is exact and case-sensitive: "Jump" gives SoundType::Jump, "jump" gives nothing.
    for (const auto& [value, text] : engine::EnumNames<SoundType>::kValues)
        if (name == text) return value;
    return std::nullopt;
}

const char* GetSoundTypeName(SoundType type) {
    // A number cast to the enumeration, such as 14, matches no pair and falls through.
    for (const auto& [value, text] : engine::EnumNames<SoundType>::kValues)
        if (value == type) return text;
    return "unknown";
}

}  // namespace drapa
