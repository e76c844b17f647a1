// SkinSetter: applies the active colour theme to what its object carries. At creation it takes one
// module into use per kind of target found (camera, graphic, light, particles, renderer, gradient
// sprite, sprite, text, trail), or the material module when there is none; modules follow the
// skins manager from the first frame and stop when the setter is destroyed. Also the tag helpers
// that give an object a setter and a slot in one call, and the graphic group that swaps two slots.
// Depends on SkinSetterModules and SkinsManager.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/runtime/Behaviour.h"
#include "game/meta/SkinSetterModules.h"

namespace drapa {

class SkinSetter : public engine::Behaviour, public ISkinSetter {
public:
    static constexpr const char* kTypeName = "SkinSetter";

    SkinSetterModuleCamera skinSetterModuleCamera;
    SkinSetterModuleGraphic skinSetterModuleGraphic;
    SkinSetterModuleLight skinSetterModuleLight;
    SkinSetterModuleMaterial skinSetterModuleMaterial;
    SkinSetterModuleParticleSystem skinSetterModuleParticleSystem;
    SkinSetterModuleRenderer skinSetterModuleRenderer;
    SkinSetterModuleSpriteGradient skinSetterModuleSpriteGradient;
    SkinSetterModuleSpriteRenderer skinSetterModuleSpriteRenderer;
    SkinSetterModuleText skinSetterModuleText;
    SkinSetterModuleTrailRenderer skinSetterModuleTrailRenderer;
    std::vector<SkinSetterModuleBase*> skinSetterModules;
    bool IsActive = true;

    static void Reflect(engine::TypeBuilder<SkinSetter>& b);

    void SetSkin(const SkinPtr& skin) override;

    // The module of kind T if in use, else null.
    template <class T>
    T* GetModule() {
        for (SkinSetterModuleBase* m : skinSetterModules)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }
    // Takes this setter's module of kind T into use (when it is not yet).
    template <class T>
    T* AddModule() {
        if (T* m = GetModule<T>()) return m;
        T* m = &Field<T>();
        TakeIntoUse(*m);
        return m;
    }
    template <class T>
    T* GetModuleSafe() {
        return AddModule<T>();
    }
    template <class T>
    bool RemoveModule() {
        T* m = GetModule<T>();
        return m && RemoveModule(*m);
    }
    bool RemoveModule(SkinSetterModuleBase& module);

    void Initialize();
    void Awake() override { Initialize(); }
    void Start() override;
    void OnDestroy() override;

private:
    void TakeIntoUse(SkinSetterModuleBase& module);
    template <class T>
    T& Field() {
        if constexpr (std::is_same_v<T, SkinSetterModuleCamera>) return skinSetterModuleCamera;
        else if constexpr (std::is_same_v<T, SkinSetterModuleGraphic>) return skinSetterModuleGraphic;
        else if constexpr (std::is_same_v<T, SkinSetterModuleLight>) return skinSetterModuleLight;
        else if constexpr (std::is_same_v<T, SkinSetterModuleMaterial>) return skinSetterModuleMaterial;
        else if constexpr (std::is_same_v<T, SkinSetterModuleParticleSystem>) return skinSetterModuleParticleSystem;
        else if constexpr (std::is_same_v<T, SkinSetterModuleRenderer>) return skinSetterModuleRenderer;
        else if constexpr (std::is_same_v<T, SkinSetterModuleSpriteGradient>) return skinSetterModuleSpriteGradient;
        else if constexpr (std::is_same_v<T, SkinSetterModuleSpriteRenderer>) return skinSetterModuleSpriteRenderer;
        else if constexpr (std::is_same_v<T, SkinSetterModuleText>) return skinSetterModuleText;
        else return skinSetterModuleTrailRenderer;
    }
    bool started_ = false;
};

// The setter of an object, added when missing.
SkinSetter* SkinSetterOf(engine::GameObject* go);

// Tag helpers: give the object's setter the module and slot in one call.
void SkinSetBackgroundColorType(engine::Camera* camera, const SkinTag& tag);
void SkinSetColorType(engine::ui::Graphic* graphic, const SkinTag& tag);
void SkinSetBaseColorType(engine::MeshRenderer* renderer, const SkinTag& tag);
void SkinSetEmissionColorType(engine::MeshRenderer* renderer, const SkinTag& tag);
void SkinSetColorType(engine::SpriteRenderer* renderer, const SkinTag& tag);
void SkinSetSpriteType(engine::SpriteRenderer* renderer, const SkinTag& tag);
void SkinSetOutlineColorType(engine::ui::Text* text, const SkinTag& tag);
void SkinSetGradientType(engine::TrailRenderer* trail, const SkinTag& tag);

// Every setter under the group's object (inactive ones too).
class SkinSetterGroup : public engine::Behaviour {
public:
    std::vector<engine::Ref<SkinSetter>> targetsSkinSetters;
    void Initialize();
    virtual void Toggle() {}
};

// Swaps the graphics of the group between two colour slots.
class SkinSetterGroupGraphic : public SkinSetterGroup {
public:
    static constexpr const char* kTypeName = "SkinSetterGroupGraphic";
    SkinTag skinColorTypeOne = SkinTags::NotSetColor;
    SkinTag skinColorTypeTwo = SkinTags::NotSetColor;
    static void Reflect(engine::TypeBuilder<SkinSetterGroupGraphic>& b);
    void Awake() override { Initialize(); }
    void Toggle() override;
};

// Turns the scene's fog on and keeps its colour on the active theme's slot.
class SkinColorSetterFogBehaviour : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "SkinColorSetterFogBehaviour";
    SkinTag FogCT = SkinTags::NotSetColor;
    float fogColorGradientRelativeHeight = 0.5f;
    static void Reflect(engine::TypeBuilder<SkinColorSetterFogBehaviour>& b);
    void Awake() override;
    void Start() override;
    void ChangeSkin(const SkinPtr& skin);

private:
    bool listening_ = false;
};

}  // namespace drapa
