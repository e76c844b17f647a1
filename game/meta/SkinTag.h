// SkinTag: a named slot of a colour theme ("SnakeGradient", "Road", ...). Its id is a fixed 32-bit
// hash of the name, so two tags are the same slot exactly when their names hash alike, on every
// run and in every content file. In content a tag is written as its name, or as {name, type}.
// Depends on Reflection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace drapa {

enum class SkinTagType { Undefined = 0, Color = 1, Gradient = 2, Sprite = 3 };

struct SkinTag {
    static constexpr const char* NOT_SET_SKIN_TAG_NAME = "NotSet";

    std::string name = NOT_SET_SKIN_TAG_NAME;
    int id = Hash(NOT_SET_SKIN_TAG_NAME);
    SkinTagType skinTagType = SkinTagType::Undefined;

    SkinTag() = default;
    explicit SkinTag(std::string_view n, SkinTagType type = SkinTagType::Undefined)
        : name(n), id(Hash(n)), skinTagType(type) {}

    // FNV-1a: deterministic, and the same for content and code.
    static constexpr int Hash(std::string_view s) {
        std::uint32_t h = 2166136261u;
        for (char c : s) {
            h ^= std::uint8_t(c);
            h *= 16777619u;
        }
        return int(h);
    }
    friend bool operator==(const SkinTag& a, const SkinTag& b) { return a.id == b.id; }
    // "ButtonText" reads "Button Text".
    std::string ToString() const;
    bool IsNotSet() const { return id == Hash(NOT_SET_SKIN_TAG_NAME); }
};

struct SkinTags {
    static inline const SkinTag Button{"Button"};
    static inline const SkinTag ButtonText{"ButtonText"};
    static inline const SkinTag SliderBackground{"SliderBackground"};
    static inline const SkinTag SliderFill{"SliderFill"};
    static inline const SkinTag Text{"Text"};
    static inline const SkinTag GradientBackground{"GradientBackground"};
    static inline const SkinTag SnakeGradient{"SnakeGradient"};
    static inline const SkinTag NotSet{SkinTag::NOT_SET_SKIN_TAG_NAME, SkinTagType::Undefined};
    static inline const SkinTag NotSetColor{SkinTag::NOT_SET_SKIN_TAG_NAME, SkinTagType::Color};
    static inline const SkinTag NotSetGradient{SkinTag::NOT_SET_SKIN_TAG_NAME, SkinTagType::Gradient};
    static inline const SkinTag NotSetSprite{SkinTag::NOT_SET_SKIN_TAG_NAME, SkinTagType::Sprite};
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::SkinTagType> {
    static constexpr bool kDefined = true;
    using T = drapa::SkinTagType;
    static constexpr std::pair<T, const char*> kValues[] = {
        {T::Undefined, "Undefined"}, {T::Color, "Color"}, {T::Gradient, "Gradient"}, {T::Sprite, "Sprite"}};
};

template <>
struct engine::FieldCodec<drapa::SkinTag> {
    static nlohmann::json Save(const drapa::SkinTag& t, SaveContext& ctx) {
        return {{"name", t.name}, {"skinTagType", FieldCodec<drapa::SkinTagType>::Save(t.skinTagType, ctx)}};
    }
    static void Load(drapa::SkinTag& t, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_string()) {
            t = drapa::SkinTag(j.get<std::string>(), t.skinTagType);
            return;
        }
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            ctx.Error("a skin tag is a name or {\"name\": ..., \"skinTagType\": ...}");
            return;
        }
        drapa::SkinTagType type = t.skinTagType;
        if (j.contains("skinTagType")) FieldCodec<drapa::SkinTagType>::Load(type, j["skinTagType"], ctx);
        t = drapa::SkinTag(j["name"].get<std::string>(), type);
    }
    static void Copy(const drapa::SkinTag& s, drapa::SkinTag& d, CopyContext&) { d = s; }
};
