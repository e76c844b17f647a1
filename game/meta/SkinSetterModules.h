// SkinSetterModules: how a colour theme reaches one kind of target on a SkinSetter's object
// (camera background, UI graphic, light, a material, particles, a renderer's own material, a
// gradient sprite, a sprite, a text outline, a trail). Each module names the theme slots it reads;
// a not-set slot is never applied, except by the material module, which writes what the theme has
// (transparent black for a not-set slot). A module inside a generated level always shows that
// level's theme. Depends on Skin, SkinsManager, LevelInfo and the render and UI components.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelInfo.h"
#include "game/meta/Skin.h"

namespace drapa {

class SkinSetter;

enum class SkinChangeType { Normal = 0, Lerp = 1 };

struct ISkinSetter {
    virtual ~ISkinSetter() = default;
    virtual void SetSkin(const SkinPtr& skin) = 0;
};

struct ISkinSetterValidatable : ISkinSetter {
    virtual bool ValidateSet(const SkinTag& tag) const = 0;
};

class SkinSetterModuleBase : public ISkinSetterValidatable {
public:
    SkinChangeType skinChangeType = SkinChangeType::Normal;
    engine::Ref<LevelInfo> levelInfo;

    SkinSetter* GetSkinSetter() const { return skinSetter_; }
    virtual void Initialize(SkinSetter* setter);
    // Finds the level, follows the manager's event of its change type and applies the active skin.
    virtual void StartModule();
    virtual void Dispose();
    bool ValidateSet(const SkinTag& tag) const override { return !tag.IsNotSet(); }
    void SetSkin(const SkinPtr& skin) override;
    // Re-applies the manager's active skin (after a tag was changed).
    void Reapply();

protected:
    virtual void RetrieveTarget() {}
    virtual void SetSkinInternal(const Skin&) {}

    SkinSetter* skinSetter_ = nullptr;
    engine::ListenerId listener_ = 0;
    bool listensToLerp_ = false;
};

template <class TTarget>
class SkinSetterModule : public SkinSetterModuleBase {
public:
    engine::Ref<TTarget> target;
    TTarget* _Target() const { return target.Get(); }

protected:
    void RetrieveTarget() override;
};

// One tag field with a setter that re-applies the skin at once.
#define DRAPA_SKIN_TAG_FIELD(Name, Default)   \
public:                                       \
    SkinTag Name = Default;                   \
    void Set_##Name(const SkinTag& tag) {     \
        Name = tag;                           \
        Reapply();                            \
    }

class SkinSetterModuleCamera : public SkinSetterModule<engine::Camera> {
    DRAPA_SKIN_TAG_FIELD(backgroundColorType, SkinTags::NotSetColor)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleCamera>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleGraphic : public SkinSetterModule<engine::ui::Graphic> {
    DRAPA_SKIN_TAG_FIELD(colorType, SkinTags::NotSetColor)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleGraphic>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleLight : public SkinSetterModule<engine::Light> {
    DRAPA_SKIN_TAG_FIELD(colorType, SkinTags::NotSetColor)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleLight>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

// The material is set in the editor; there is no component to find.
class SkinSetterModuleMaterial : public SkinSetterModuleBase {
    DRAPA_SKIN_TAG_FIELD(baseColorType, SkinTags::NotSetColor)
    DRAPA_SKIN_TAG_FIELD(emissionColorType, SkinTags::NotSetColor)

public:
    std::shared_ptr<engine::Material> material;
    std::string baseColorReferenceTag = "_BaseColor";
    std::string emissionColorReferenceTag = "_EmissionColor";
    static void Reflect(engine::TypeBuilder<SkinSetterModuleMaterial>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleParticleSystem : public SkinSetterModule<engine::ParticleSystem> {
    DRAPA_SKIN_TAG_FIELD(startColorType, SkinTags::NotSetColor)
    DRAPA_SKIN_TAG_FIELD(gradientColorOverLifetimeType, SkinTags::NotSetGradient)
    DRAPA_SKIN_TAG_FIELD(gradientColorBySpeedType, SkinTags::NotSetGradient)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleParticleSystem>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

// A mesh renderer's, or else a trail's, own material.
class SkinSetterModuleRenderer : public SkinSetterModule<engine::MeshRenderer> {
    DRAPA_SKIN_TAG_FIELD(baseColorType, SkinTags::NotSetColor)
    DRAPA_SKIN_TAG_FIELD(emissionColorType, SkinTags::NotSetColor)

public:
    engine::Ref<engine::TrailRenderer> trailTarget;
    std::string baseColorReferenceTag = "_BaseColor";
    std::string emissionColorReferenceTag = "_EmissionColor";
    static void Reflect(engine::TypeBuilder<SkinSetterModuleRenderer>& b);

protected:
    void RetrieveTarget() override;
    void SetSkinInternal(const Skin& skin) override;
    bool trailOwnMaterial_ = false;
};

class SkinSetterModuleSpriteGradient : public SkinSetterModule<engine::SpriteRenderer> {
    DRAPA_SKIN_TAG_FIELD(gradientType, SkinTags::NotSetGradient)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleSpriteGradient>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleSpriteRenderer : public SkinSetterModule<engine::SpriteRenderer> {
    DRAPA_SKIN_TAG_FIELD(spriteType, SkinTags::NotSetSprite)
    DRAPA_SKIN_TAG_FIELD(colorType, SkinTags::NotSetColor)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleSpriteRenderer>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleText : public SkinSetterModule<engine::ui::Text> {
    DRAPA_SKIN_TAG_FIELD(outlineColorType, SkinTags::NotSetColor)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleText>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

class SkinSetterModuleTrailRenderer : public SkinSetterModule<engine::TrailRenderer> {
    DRAPA_SKIN_TAG_FIELD(gradientType, SkinTags::NotSetGradient)
    static void Reflect(engine::TypeBuilder<SkinSetterModuleTrailRenderer>& b);

protected:
    void SetSkinInternal(const Skin& skin) override;
};

#undef DRAPA_SKIN_TAG_FIELD

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::SkinChangeType> {
    static constexpr bool kDefined = true;
    using T = drapa::SkinChangeType;
    static constexpr std::pair<T, const char*> kValues[] = {{T::Normal, "Normal"}, {T::Lerp, "Lerp"}};
};
