// SkinSetter: module choice by target kind, their start and disposal, the tag helpers and groups.
#include "game/meta/SkinSetter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/meta/SkinsManager.h"

namespace drapa {

// Decides which of a setter's built-in modules are in use and passes start, skin and disposal on
// to them. The modules are fields of the setter; skinSetterModules points at those in use, and
// Initialize fills it on awake. They start together in Start, or at once if taken into use later,
// and then follow the skins manager themselves. The tag helpers find or add a setter and a module,
// then set a slot on it; the group and fog behaviours work with the same tags.
void SkinSetter::Reflect(engine::TypeBuilder<SkinSetter>& b) {
    b.Field("skinSetterModuleCamera", &SkinSetter::skinSetterModuleCamera)
        .Field("skinSetterModuleGraphic", &SkinSetter::skinSetterModuleGraphic)
        .Field("skinSetterModuleLight", &SkinSetter::skinSetterModuleLight)
        .Field("skinSetterModuleMaterial", &SkinSetter::skinSetterModuleMaterial)
        .Field("skinSetterModuleParticleSystem", &SkinSetter::skinSetterModuleParticleSystem)
        .Field("skinSetterModuleRenderer", &SkinSetter::skinSetterModuleRenderer)
        .Field("skinSetterModuleSpriteGradient", &SkinSetter::skinSetterModuleSpriteGradient)
        .Field("skinSetterModuleSpriteRenderer", &SkinSetter::skinSetterModuleSpriteRenderer)
        .Field("skinSetterModuleText", &SkinSetter::skinSetterModuleText)
        .Field("skinSetterModuleTrailRenderer", &SkinSetter::skinSetterModuleTrailRenderer)
        .Field("IsActive", &SkinSetter::IsActive);
}

// Initialize comes first because it finds the target that StartModule may write to straight away.
// The list keeps the address of a field, so a copied setter would still point at the fields of the
// first.
void SkinSetter::TakeIntoUse(SkinSetterModuleBase& module) {
    module.Initialize(this);
    skinSetterModules.push_back(&module);
    // A module added after the first frame starts at once.
    if (started_) module.StartModule();
}

void SkinSetter::Initialize() {
    skinSetterModules.clear();
    engine::GameObject* go = gameObject();
    auto* sprite = go->GetComponent<engine::SpriteRenderer>();
    if (go->GetComponent<engine::Camera>()) AddModule<SkinSetterModuleCamera>();
    if (go->GetComponent<engine::ui::Graphic>()) AddModule<SkinSetterModuleGraphic>();
    if (go->GetComponent<engine::Light>()) AddModule<SkinSetterModuleLight>();
    if (go->GetComponent<engine::ParticleSystem>()) AddModule<SkinSetterModuleParticleSystem>();
    // A trail counts here too, so an object with only a trail gets two modules: this one for its
    // material's colours and the trail module below for its gradient. A sprite rules this one out,
    // even beside a trail.
    if (!sprite && (go->GetComponent<engine::MeshRenderer>() || go->GetComponent<engine::TrailRenderer>()))
        AddModule<SkinSetterModuleRenderer>();
    if (sprite && sprite->sharedMaterial && sprite->sharedMaterial->GetKind() == engine::MaterialKind::Gradient)
        AddModule<SkinSetterModuleSpriteGradient>();
    if (sprite) AddModule<SkinSetterModuleSpriteRenderer>();
    if (go->GetComponent<engine::ui::Text>()) AddModule<SkinSetterModuleText>();
    if (go->GetComponent<engine::TrailRenderer>()) AddModule<SkinSetterModuleTrailRenderer>();
    // Has to stay last: it is the fallback for an object on which none of the checks above
    // matched.
    if (skinSetterModules.empty()) AddModule<SkinSetterModuleMaterial>();
}

void SkinSetter::Start() {
    // Set before the loop, so that a module added while the others start is started by
    // TakeIntoUse. The loop walks a copy, so such an addition neither breaks the iteration nor
    // starts twice.
    started_ = true;
    for (SkinSetterModuleBase* m : std::vector<SkinSetterModuleBase*>(skinSetterModules))
        m->StartModule();
}

void SkinSetter::OnDestroy() {
    for (SkinSetterModuleBase* m : skinSetterModules)
        m->Dispose();
}

void SkinSetter::SetSkin(const SkinPtr& skin) {
    if (!IsActive) return;
    for (SkinSetterModuleBase* m : std::vector<SkinSetterModuleBase*>(skinSetterModules))
        m->SetSkin(skin);
}

// Disposes first, so the manager's event lets go of the module, then drops it from the list; false
// means it was not in use. The field keeps its tags, so adding the same kind again brings them
// back.
bool SkinSetter::RemoveModule(SkinSetterModuleBase& module) {
    auto it = std::find(skinSetterModules.begin(), skinSetterModules.end(), &module);
    if (it == skinSetterModules.end()) return false;
    module.Dispose();
    skinSetterModules.erase(it);
    return true;
}

SkinSetter* SkinSetterOf(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* s = go->GetComponent<SkinSetter>()) return s;
    return go->AddComponent<SkinSetter>();
}

// The tag helpers share this pattern: a null component gives a null setter and nothing happens;
// otherwise GetModuleSafe returns the module in use or adds it, and the Set_ call stores the tag
// and re-applies the active skin.
void SkinSetBackgroundColorType(engine::Camera* camera, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(camera ? camera->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleCamera>()->Set_backgroundColorType(tag);
}
void SkinSetColorType(engine::ui::Graphic* graphic, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(graphic ? graphic->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleGraphic>()->Set_colorType(tag);
}
void SkinSetBaseColorType(engine::MeshRenderer* renderer, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(renderer ? renderer->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleRenderer>()->Set_baseColorType(tag);
}
void SkinSetEmissionColorType(engine::MeshRenderer* renderer, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(renderer ? renderer->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleRenderer>()->Set_emissionColorType(tag);
}
void SkinSetColorType(engine::SpriteRenderer* renderer, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(renderer ? renderer->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleSpriteRenderer>()->Set_colorType(tag);
}
void SkinSetSpriteType(engine::SpriteRenderer* renderer, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(renderer ? renderer->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleSpriteRenderer>()->Set_spriteType(tag);
}
void SkinSetOutlineColorType(engine::ui::Text* text, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(text ? text->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleText>()->Set_outlineColorType(tag);
}
void SkinSetGradientType(engine::TrailRenderer* trail, const SkinTag& tag) {
    if (SkinSetter* s = SkinSetterOf(trail ? trail->gameObject() : nullptr))
        s->GetModuleSafe<SkinSetterModuleTrailRenderer>()->Set_gradientType(tag);
}

void SkinSetterGroup::Initialize() {
    targetsSkinSetters.clear();
    std::vector<engine::Transform*> stack{transform()};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (auto* s = t->gameObject()->GetComponent<SkinSetter>()) targetsSkinSetters.emplace_back(s);
        // Pushed last to first so that the first child is popped first: children A, B go on as B,
        // A and come off as A, B.
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
    }
}

void SkinSetterGroupGraphic::Reflect(engine::TypeBuilder<SkinSetterGroupGraphic>& b) {
    b.Field("skinColorTypeOne", &SkinSetterGroupGraphic::skinColorTypeOne)
        .Field("skinColorTypeTwo", &SkinSetterGroupGraphic::skinColorTypeTwo);
}

void SkinSetterGroupGraphic::Toggle() {
    for (const auto& ref : targetsSkinSetters) {
        SkinSetter* s = ref.Get();
        if (!s) continue;
        SkinSetterModuleGraphic* g = s->GetModuleSafe<SkinSetterModuleGraphic>();
        if (!g) break;
        // Only a graphic on slot Two goes to One; any other goes to Two. With One = A and Two = B,
        // a graphic on B turns to A, one on A to B, and one on a third slot C also to B.
        g->Set_colorType(g->colorType == skinColorTypeTwo ? skinColorTypeOne : skinColorTypeTwo);
    }
}

void SkinColorSetterFogBehaviour::Reflect(engine::TypeBuilder<SkinColorSetterFogBehaviour>& b) {
    b.Field("FogCT", &SkinColorSetterFogBehaviour::FogCT)
        .Field("fogColorGradientRelativeHeight", &SkinColorSetterFogBehaviour::fogColorGradientRelativeHeight);
}

void SkinColorSetterFogBehaviour::Awake() {
    engine::RenderSettings::fog = true;
    Start();
}

// The manager may awake after the fog; then the first frame finds it.
void SkinColorSetterFogBehaviour::Start() {
    // Awake calls this before the first frame does, so the flag keeps it to one listener.
    if (listening_) return;
    SkinsManager* m = SkinsManager::Existing();
    if (!m) return;
    listening_ = true;
    // The listener captures this reference instead of a raw pointer, so a call after the behaviour
    // is gone does nothing.
    engine::Ref<SkinColorSetterFogBehaviour> self(this);
    m->OnActiveSkinChange.Add(
        [self](const SkinPtr& s) {
            if (auto* f = self.Get()) f->ChangeSkin(s);
        },
        [self] { return bool(self.Get()); });
    if (m->ActiveSkin()) ChangeSkin(m->ActiveSkin());
}

void SkinColorSetterFogBehaviour::ChangeSkin(const SkinPtr& skin) {
    if (skin) engine::RenderSettings::fogColor = skin->GetColor(FogCT);
}

}  // namespace drapa
