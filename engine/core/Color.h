// Color: linear RGBA in 0..1, the editor's colour field. Written in content files as "#RRGGBB" or
// "#RRGGBBAA" or as an array of numbers. Depends on GLM.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static Color Lerp(const Color& x, const Color& y, float t);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static std::optional<Color> FromHex(std::string_view hex);
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
