// Skin: one colour theme: colours, gradients and sprites, each in a slot named by a skin tag.
// SkinsTagManager lists the tags a theme has (one container per kind, each starting with its
// not-set tag, which never gets a slot). A tag a skin lacks reads as transparent black, the shared
// empty gradient, or no sprite. Depends on SkinTag, AnimationCurve (gradients), RenderAssets (sprites).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "game/meta/SkinTag.h"

namespace drapa {

struct SkinsTagsContainer {
    static constexpr int DEFAULT_SKIN_TAGS_CAPACITY = 32;
    std::vector<SkinTag> skinTags;

    std::vector<SkinTag> SkinTags() const { return skinTags; }
    void Add(const SkinTag& tag, bool preventAdditionOfDuplicateTags);
    // Its position, or 0 when absent.
    int FindIndex(const SkinTag& tag) const;
    bool Contains(const SkinTag& tag) const;
    bool Remove(const SkinTag& tag);
    void Clear() { skinTags.clear(); }

    static void Reflect(engine::TypeBuilder<SkinsTagsContainer>& b) {
        b.Field("skinTags", &SkinsTagsContainer::skinTags);
    }
};

struct SkinsTagManager {
    SkinsTagsContainer allSkinTagsContainer;
    SkinsTagsContainer colorSkinTagsContainer;
    SkinsTagsContainer gradientSkinTagsContainer;
    SkinsTagsContainer spriteSkinTagsContainer;

    static void Reflect(engine::TypeBuilder<SkinsTagManager>& b) {
        b.Field("allSkinTagsContainer", &SkinsTagManager::allSkinTagsContainer)
            .Field("colorSkinTagsContainer", &SkinsTagManager::colorSkinTagsContainer)
            .Field("gradientSkinTagsContainer", &SkinsTagManager::gradientSkinTagsContainer)
            .Field("spriteSkinTagsContainer", &SkinsTagManager::spriteSkinTagsContainer);
    }
};

struct SkinColor {
    SkinTag tag;
    engine::Color color;
    void SetColor(const engine::Color& c) { color = c; }
    static void Reflect(engine::TypeBuilder<SkinColor>& b) {
        b.Field("tag", &SkinColor::tag).Field("color", &SkinColor::color);
    }
};

struct SkinGradient {
    SkinTag tag;
    engine::Gradient gradient;
    static void Reflect(engine::TypeBuilder<SkinGradient>& b) {
        b.Field("tag", &SkinGradient::tag).Field("gradient", &SkinGradient::gradient);
    }
};

struct SkinSprite {
    SkinTag tag;
    std::shared_ptr<const engine::Image> sprite;
    static void Reflect(engine::TypeBuilder<SkinSprite>& b) {
        b.Field("tag", &SkinSprite::tag).Field("sprite", &SkinSprite::sprite);
    }
};

class Skin {
public:
    std::string name;
    std::vector<SkinColor> Colors;
    std::vector<SkinGradient> Gradients;
    std::vector<SkinSprite> Sprites;

    static inline const engine::Gradient s_defaultGradient{};

    engine::Color GetColor(const SkinTag& tag) const;
    const engine::Gradient& GetGradient(const SkinTag& tag) const;
    std::vector<engine::Gradient> GetGradients(const SkinTag& tag) const;
    std::shared_ptr<const engine::Image> GetSprite(const SkinTag& tag) const;
    std::vector<std::shared_ptr<const engine::Image>> GetSprites(const SkinTag& tag) const;
    void SetColor(const SkinTag& tag, const engine::Color& color);
    void SetGradient(const SkinTag& tag, const engine::Gradient& gradient);
    void SetSprite(const SkinTag& tag, std::shared_ptr<const engine::Image> sprite);

    // One slot per tag of the typed containers (their first, not-set tag skipped): white, an
    // empty gradient, no sprite.
    void Initialize(const SkinsTagManager& tags);
    // The same slots, keeping the value of every tag that already had one.
    void UpdateSkin(const SkinsTagManager& tags);

    // A new skin between two: colours blended slot by slot, gradients resampled at six times,
    // sprites left empty. `tags` (the manager's) sizes the new skin; slots beyond it are appended
    // rather than written past the end.
    static std::shared_ptr<Skin> Lerp(const Skin& left, const Skin& right, float t, const SkinsTagManager* tags);

    static void Reflect(engine::TypeBuilder<Skin>& b) {
        b.Field("name", &Skin::name)
            .Field("Colors", &Skin::Colors)
            .Field("Gradients", &Skin::Gradients)
            .Field("Sprites", &Skin::Sprites);
    }
};

using SkinPtr = std::shared_ptr<Skin>;

}  // namespace drapa
