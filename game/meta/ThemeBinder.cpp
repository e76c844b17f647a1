// ThemeBinder: path matching and the setters it adds.
#include "game/meta/ThemeBinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"
#include "game/meta/SkinSetter.h"

namespace drapa {
namespace {

// True when the object's path ends with `path` (whole names).
bool PathEndsWith(const engine::Transform* t, std::string_view path) {
    // Names are compared from the end of the path while t climbs to the parent. For "Road/Surface"
    // the object must be named "Surface" and its parent "Road"; ancestors above that are not
    // looked at. An empty path matches every object.
    while (!path.empty()) {
        // The hierarchy ended while names were still left to match.
        if (!t) return false;
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == path.npos ? path : path.substr(slash + 1);
        if (t->gameObject()->name() != last) return false;
        path = slash == path.npos ? std::string_view{} : path.substr(0, slash);
        t = t->parent();
    }
    return true;
}

void Apply(engine::GameObject* go, const ThemeBinding& b) {
    // An object whose path matches but which lacks the component for the target is passed over
    // without a message.
    switch (b.target) {
        case ThemeTarget::SpriteColor:
            if (auto* s = go->GetComponent<engine::SpriteRenderer>()) SkinSetColorType(s, b.tag);
            break;
        case ThemeTarget::GraphicColor:
            if (auto* g = go->GetComponent<engine::ui::Graphic>()) SkinSetColorType(g, b.tag);
            break;
        case ThemeTarget::TextOutline:
            if (auto* t = go->GetComponent<engine::ui::Text>()) SkinSetOutlineColorType(t, b.tag);
            break;
        case ThemeTarget::CameraBackground:
            if (auto* c = go->GetComponent<engine::Camera>()) SkinSetBackgroundColorType(c, b.tag);
            break;
        case ThemeTarget::RendererBaseColor:
            if (auto* r = go->GetComponent<engine::MeshRenderer>()) SkinSetBaseColorType(r, b.tag);
            break;
        case ThemeTarget::LightColor:
            if (go->GetComponent<engine::Light>())
                SkinSetterOf(go)->GetModuleSafe<SkinSetterModuleLight>()->Set_colorType(b.tag);
            break;
    }
}

}  // namespace

void ThemeBinder::Bind(engine::Transform* root, bool levels) {
    std::vector<engine::Transform*> stack;
    if (root) {
        stack.push_back(root);
    } else {
        engine::World& w = engine::World::Current();
        // Without a root, the search starts from the top-level objects of the active and the
        // persistent scene. Those carrying LevelInfo are left out, since Start's listener binds a
        // level's objects with levels set to true.
        for (int scene : {w.activeScene(), int(engine::World::kPersistentScene)})
            for (engine::GameObject* go : w.RootObjects(scene))
                if (!go->GetComponent<LevelInfo>()) stack.push_back(go->transform());
    }
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        // The loop does not stop at a match, so one object can take several bindings, for example
        // a text's colour and its outline.
        for (const ThemeBinding& b : bindings)
            if (b.inLevels == levels && PathEndsWith(t, b.path)) Apply(t->gameObject(), b);
        // Children are pushed last to first so that the stack gives them back in sibling order,
        // each with its whole subtree before the next.
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
    }
}

void ThemeBinder::Start() {
    Bind(nullptr, false);
    if (LevelManager* lm = LevelManager::Instance()) {
        engine::Ref<ThemeBinder> self(this);
        generatedListener_ = lm->OnLevelGenerated.Add([self] {
            // The listener holds a Ref rather than a bare this, and looks up both the binder and
            // the current level when the event fires, doing nothing if either is gone.
            ThemeBinder* b = self.Get();
            LevelController* lc = b ? LevelController::Instance() : nullptr;
            if (lc && lc->CurrentLevel.Get()) b->Bind(lc->CurrentLevel.Get()->transform(), true);
        });
    }
}

void ThemeBinder::OnDestroy() {
    if (generatedListener_)
        if (LevelManager* lm = LevelManager::Instance()) lm->OnLevelGenerated.Remove(generatedListener_);
}

}  // namespace drapa
