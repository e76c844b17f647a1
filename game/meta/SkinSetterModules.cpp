// SkinSetterModules: following the manager, the level's own theme, and each kind's application.
#include "game/meta/SkinSetterModules.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/meta/SkinSetter.h"
#include "game/meta/SkinsManager.h"

namespace drapa {
namespace {

// Carries a theme from the skins manager to one target per module. Initialize stores the setter
// and finds the target; StartModule then subscribes to one of the manager's two events and applies
// the active skin. Each skin goes through the base SetSkin, which may swap in the level's own
// theme and checks that the setter is active, before the kind's SetSkinInternal writes the
// colours, gradients or sprite. A changed tag takes the same path through Reapply, and Dispose
// ends the subscription.
template <class M>
void ReflectBase(engine::TypeBuilder<M>& b) {
    // The field is declared in the base class, so its member pointer has the base's type; the cast
    // turns it into a member pointer of M, the type being described.
    b.Field("skinChangeType", static_cast<SkinChangeType M::*>(&M::skinChangeType));
    // The material module has no target member, so for it this branch is not compiled.
    if constexpr (requires { M::target; })
        b.Field("target", static_cast<decltype(M::target) M::*>(&M::target));
}

// Existing managers only: a setter must not log a missing manager every time it is made.
SkinsManager* Manager() {
    return SkinsManager::Existing();
}

}  // namespace

void SkinSetterModuleBase::Initialize(SkinSetter* setter) {
    skinSetter_ = setter;
    RetrieveTarget();
}

void SkinSetterModuleBase::StartModule() {
    // Looked up once per start, so moving the object under another level later does not change the
    // theme it follows.
    if (skinSetter_) levelInfo = skinSetter_->gameObject()->GetComponentInParent<LevelInfo>();
    SkinsManager* m = Manager();
    if (!m) return;
    engine::Ref<SkinSetter> owner(skinSetter_);
    auto alive = [owner] { return bool(owner.Get()); };
    // Captures the module by raw pointer. The module is a field of the setter and lives just as
    // long, which is why the alive check watches the setter.
    auto apply = [this](const SkinPtr& s) { SetSkin(s); };
    // Remembers which event was joined. skinChangeType is public and may change afterwards, and
    // Dispose has to remove the listener from the event that issued its id.
    listensToLerp_ = skinChangeType == SkinChangeType::Lerp;
    listener_ = listensToLerp_ ? m->OnLerpingSkinChange.Add(apply, alive) : m->OnActiveSkinChange.Add(apply, alive);
    if (m->ActiveSkin()) SetSkin(m->ActiveSkin());
}

void SkinSetterModuleBase::Dispose() {
    if (!listener_) return;
    if (SkinsManager* m = Manager()) {
        if (listensToLerp_)
            m->OnLerpingSkinChange.Remove(listener_);
        else
            m->OnActiveSkinChange.Remove(listener_);
    }
    // Zero means not subscribed, so a second Dispose returns at once.
    listener_ = 0;
}

void SkinSetterModuleBase::SetSkin(const SkinPtr& skin) {
    // Inside a level that has its own theme, the skin passed in serves only as the signal to
    // apply; the level's theme is written instead. Without one, the passed skin is used, and a
    // null skin then changes nothing.
    SkinPtr use = skin;
    if (LevelInfo* level = levelInfo.Get())
        if (SkinsManager* m = Manager())
            if (SkinPtr own = m->GetSkinForLevel(level->Level())) use = own;
    if (use && skinSetter_ && skinSetter_->IsActive) SetSkinInternal(*use);
}

void SkinSetterModuleBase::Reapply() {
    if (SkinsManager* m = Manager(); m && m->ActiveSkin()) SetSkin(m->ActiveSkin());
}

template <class TTarget>
void SkinSetterModule<TTarget>::RetrieveTarget() {
    // A target that is already set, for example through the reflected field, is kept; only an
    // empty or dead one is looked up on the setter's object.
    if (!target.Get() && skinSetter_) target = skinSetter_->gameObject()->template GetComponent<TTarget>();
}

void SkinSetterModuleCamera::Reflect(engine::TypeBuilder<SkinSetterModuleCamera>& b) {
    ReflectBase(b);
    b.Field("backgroundColorType", &SkinSetterModuleCamera::backgroundColorType);
}
void SkinSetterModuleCamera::SetSkinInternal(const Skin& skin) {
    if (engine::Camera* c = _Target(); c && ValidateSet(backgroundColorType))
        c->backgroundColor = skin.GetColor(backgroundColorType);
}

void SkinSetterModuleGraphic::Reflect(engine::TypeBuilder<SkinSetterModuleGraphic>& b) {
    ReflectBase(b);
    b.Field("colorType", &SkinSetterModuleGraphic::colorType);
}
void SkinSetterModuleGraphic::SetSkinInternal(const Skin& skin) {
    if (engine::ui::Graphic* g = _Target(); g && ValidateSet(colorType)) g->color = skin.GetColor(colorType);
}

void SkinSetterModuleLight::Reflect(engine::TypeBuilder<SkinSetterModuleLight>& b) {
    ReflectBase(b);
    b.Field("colorType", &SkinSetterModuleLight::colorType);
}
void SkinSetterModuleLight::SetSkinInternal(const Skin& skin) {
    if (engine::Light* l = _Target(); l && ValidateSet(colorType)) l->color = skin.GetColor(colorType);
}

void SkinSetterModuleMaterial::Reflect(engine::TypeBuilder<SkinSetterModuleMaterial>& b) {
    ReflectBase(b);
    b.Field("baseColorType", &SkinSetterModuleMaterial::baseColorType)
        .Field("emissionColorType", &SkinSetterModuleMaterial::emissionColorType)
        .Field("material", &SkinSetterModuleMaterial::material)
        .Field("baseColorReferenceTag", &SkinSetterModuleMaterial::baseColorReferenceTag)
        .Field("emissionColorReferenceTag", &SkinSetterModuleMaterial::emissionColorReferenceTag);
}
// Writes into the material itself, not a copy, so everything that shares it changes colour too.
void SkinSetterModuleMaterial::SetSkinInternal(const Skin& skin) {
    if (!material) return;
    material->SetColor(baseColorReferenceTag, skin.GetColor(baseColorType).ToVec4());
    material->SetColor(emissionColorReferenceTag, skin.GetColor(emissionColorType).ToVec4());
}

void SkinSetterModuleParticleSystem::Reflect(engine::TypeBuilder<SkinSetterModuleParticleSystem>& b) {
    ReflectBase(b);
    b.Field("startColorType", &SkinSetterModuleParticleSystem::startColorType)
        .Field("gradientColorOverLifetimeType", &SkinSetterModuleParticleSystem::gradientColorOverLifetimeType)
        .Field("gradientColorBySpeedType", &SkinSetterModuleParticleSystem::gradientColorBySpeedType);
}
void SkinSetterModuleParticleSystem::SetSkinInternal(const Skin& skin) {
    engine::ParticleSystem* p = _Target();
    if (!p) return;
    if (ValidateSet(startColorType)) p->startColor = skin.GetColor(startColorType);
    if (ValidateSet(gradientColorOverLifetimeType)) p->colorOverLifetime = skin.GetGradient(gradientColorOverLifetimeType);
    if (ValidateSet(gradientColorBySpeedType)) p->colorBySpeed = skin.GetGradient(gradientColorBySpeedType);
}

void SkinSetterModuleRenderer::Reflect(engine::TypeBuilder<SkinSetterModuleRenderer>& b) {
    ReflectBase(b);
    b.Field("baseColorType", &SkinSetterModuleRenderer::baseColorType)
        .Field("emissionColorType", &SkinSetterModuleRenderer::emissionColorType)
        .Field("baseColorReferenceTag", &SkinSetterModuleRenderer::baseColorReferenceTag)
        .Field("emissionColorReferenceTag", &SkinSetterModuleRenderer::emissionColorReferenceTag);
}
// The trail is only looked for when there is no mesh renderer, so on an object with both, the
// mesh's material is the one coloured.
void SkinSetterModuleRenderer::RetrieveTarget() {
    SkinSetterModule<engine::MeshRenderer>::RetrieveTarget();
    if (!target.Get() && !trailTarget.Get() && skinSetter_)
        trailTarget = skinSetter_->gameObject()->GetComponent<engine::TrailRenderer>();
}
void SkinSetterModuleRenderer::SetSkinInternal(const Skin& skin) {
    engine::Material* m = nullptr;
    if (engine::MeshRenderer* r = _Target()) {
        m = r->material();
    } else if (engine::TrailRenderer* t = trailTarget.Get()) {
        // A trail's material is shared by reference; give it its own before writing.
        if (t->material && !trailOwnMaterial_) t->material = std::make_shared<engine::Material>(*t->material);
        trailOwnMaterial_ = true;
        m = t->material.get();
    }
    if (!m) return;
    if (ValidateSet(baseColorType)) m->SetColor(baseColorReferenceTag, skin.GetColor(baseColorType).ToVec4());
    if (ValidateSet(emissionColorType))
        m->SetColor(emissionColorReferenceTag, skin.GetColor(emissionColorType).ToVec4());
}

void SkinSetterModuleSpriteGradient::Reflect(engine::TypeBuilder<SkinSetterModuleSpriteGradient>& b) {
    ReflectBase(b);
    b.Field("gradientType", &SkinSetterModuleSpriteGradient::gradientType);
}
void SkinSetterModuleSpriteGradient::SetSkinInternal(const Skin& skin) {
    engine::SpriteRenderer* s = _Target();
    if (!s || !ValidateSet(gradientType)) return;
    const engine::Gradient& g = skin.GetGradient(gradientType);
    // front() and back() below need at least one key. With keys red, yellow, blue the top becomes
    // red and the bottom blue, and yellow is not used; a single key colours both ends.
    if (g.colorKeys.empty()) return;
    engine::Material* m = s->material();
    m->SetColor("_TopColor", g.colorKeys.front().color.ToVec4());
    m->SetColor("_BottomColor", g.colorKeys.back().color.ToVec4());
}

void SkinSetterModuleSpriteRenderer::Reflect(engine::TypeBuilder<SkinSetterModuleSpriteRenderer>& b) {
    ReflectBase(b);
    b.Field("spriteType", &SkinSetterModuleSpriteRenderer::spriteType)
        .Field("colorType", &SkinSetterModuleSpriteRenderer::colorType);
}
void SkinSetterModuleSpriteRenderer::SetSkinInternal(const Skin& skin) {
    engine::SpriteRenderer* s = _Target();
    if (!s) return;
    if (ValidateSet(spriteType)) s->sprite = skin.GetSprite(spriteType);
    if (ValidateSet(colorType)) s->color = skin.GetColor(colorType);
}

void SkinSetterModuleText::Reflect(engine::TypeBuilder<SkinSetterModuleText>& b) {
    ReflectBase(b);
    b.Field("outlineColorType", &SkinSetterModuleText::outlineColorType);
}
void SkinSetterModuleText::SetSkinInternal(const Skin& skin) {
    engine::ui::Text* t = _Target();
    if (!t || !ValidateSet(outlineColorType)) return;
    const engine::Color c = skin.GetColor(outlineColorType);
    // Snaps each channel to one of 256 steps while keeping it a float: 0.5 becomes 127.5, rounds
    // to 128 and gives about 0.502. Values outside 0 to 1 are clamped first, so 1.2 gives 1.
    auto byte = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    t->outlineColor = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void SkinSetterModuleTrailRenderer::Reflect(engine::TypeBuilder<SkinSetterModuleTrailRenderer>& b) {
    ReflectBase(b);
    b.Field("gradientType", &SkinSetterModuleTrailRenderer::gradientType);
}
// Sets only the gradient; the colours of a trail's material belong to the renderer module.
void SkinSetterModuleTrailRenderer::SetSkinInternal(const Skin& skin) {
    if (engine::TrailRenderer* t = _Target(); t && ValidateSet(gradientType))
        t->colorGradient = skin.GetGradient(gradientType);
}

// RetrieveTarget is defined in this source file, so other files cannot instantiate it. A module
// for a new target type needs its own line here or it will not link; the sprite renderer line
// serves two modules.
template class SkinSetterModule<engine::Camera>;
template class SkinSetterModule<engine::ui::Graphic>;
template class SkinSetterModule<engine::Light>;
template class SkinSetterModule<engine::ParticleSystem>;
template class SkinSetterModule<engine::MeshRenderer>;
template class SkinSetterModule<engine::SpriteRenderer>;
template class SkinSetterModule<engine::ui::Text>;
template class SkinSetterModule<engine::TrailRenderer>;

}  // namespace drapa
