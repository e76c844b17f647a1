// SpecialPiece and PieceWithDistance: the records of the least-recently-used template choice. A
// special piece is forced at number From and then every Repeat numbers (only at From when Repeat
// is 0); a candidate's distance is how many numbers ago it was last chosen (0: never).
// Depends on Ref, Reflection.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {
class GameObject;
}

namespace drapa::generation {

struct SpecialPiece {
    static constexpr const char* kTypeName = "SpecialPiece";

    engine::Ref<engine::GameObject> Template;
    std::int32_t From = 0;
    std::int32_t Repeat = 0;

    bool Matches(std::int32_t n) const {
        const std::int64_t d = std::int64_t(n) - From;
        if (d < 0) return false;
        if (Repeat == 0) return d == 0;
        return n == From || d % Repeat == 0;
    }

    static void Reflect(engine::TypeBuilder<SpecialPiece>& b) {
        b.Field("Template", &SpecialPiece::Template)
            .Field("From", &SpecialPiece::From)
            .Field("Repeat", &SpecialPiece::Repeat);
    }
};

struct PieceWithDistance {
    engine::Ref<engine::GameObject> Template;
    std::int32_t Index = 0;
    std::int32_t Distance = 0;
};

}  // namespace drapa::generation
