// TextAnchor: the nine places text sits in its box and children sit in a layout group. Depends on
// FieldCodec (names in content files).
#pragma once

#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/FieldCodec.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 (left, top) .. 1 (right, bottom) along each axis, as fractions of the free space.
inline glm::vec2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
    static constexpr bool kDefined = true;
    using A = engine::ui::TextAnchor;
    static constexpr std::pair<A, const char*> kValues[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"},
    };
};
