// ShopManager: catalogue loading, the ball template, pool refreshes, pickups and icons.
#include "game/meta/ShopManager.h"

#include "core/SimplePoolContainersManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/runtime/JsonRecord.h"
#include "engine/runtime/Resources.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/meta/BallColors.h"
#include "game/meta/BallIcon.h"
#include "game/meta/Shop.h"
#include "game/player/PickupBallBehaviour.h"
#include "game/player/PlayerServices.h"
#include "platform/PreLoader.h"

namespace drapa {

// Turns the catalogue files into a running shop and keeps the balls in the selected skin. Awake
// works in a fixed order: load, draw missing icons, initialise Shop, build the first ball template
// and its pool, then subscribe to the selection and level events. Those events lead to Refresh,
// which rebuilds the template before the pools, and to DressPickups for the balls lying in the
// level. lastUsedItem is the skin of the current template and the one the pickups are dressed
// from; OnDestroy takes the subscriptions back.
void ShopManager::Reflect(engine::TypeBuilder<ShopManager>& b) {
    b.Field("ShopStructure", &ShopManager::ShopStructure)
        .Field("itemList", &ShopManager::itemList)
        .Field("OriginalBall", &ShopManager::OriginalBall);
}

// Both files are read before either is parsed, and when both are missing the error names the
// structure file. The out parameters can already be partly filled when this returns false, so
// callers must drop them.
bool ShopManager::LoadCatalogue(const std::string& structurePath, const std::string& itemsPath,
                                ShopStructureScriptable& structure, Items& items) {
    const std::optional<std::string> s = engine::Resources::ReadText(structurePath);
    const std::optional<std::string> i = engine::Resources::ReadText(itemsPath);
    if (!s || !i) {
        engine::Log::Error((s ? itemsPath : structurePath) + ": the shop's catalogue file is missing");
        return false;
    }
    if (!engine::FromJsonOverwrite(*s, structure, structurePath) || !engine::FromJsonOverwrite(*i, items, itemsPath))
        return false;
    if (items.items.size() > kMaxItems) {
        engine::Log::Error(itemsPath + ": " + std::to_string(items.items.size()) + " skins, more than the shop takes (" +
                           std::to_string(kMaxItems) + ")");
        return false;
    }
    return true;
}

void ShopManager::MakeIcons(Items& items) {
    for (ItemConfig& c : items.items) {
        if (!c.icon.empty()) continue;
        // A skin without its own mesh is drawn as the library's sphere; if that is missing too,
        // its icon stays empty.
        std::shared_ptr<const engine::Mesh> mesh = c.mesh ? c.mesh : engine::MeshLibrary::Find("Sphere");
        if (!mesh) continue;
        engine::Gradient ramp = c.colorRamp;
        // A skin without its own ramp wears the colour theme's; its icon shows the warm ramp most
        // themes give the balls.
        if (ramp.colorKeys.empty())
            ramp.colorKeys = {{engine::Color{1.0f, 0.88f, 0.29f, 1.0f}, 0.0f}, {engine::Color{1.0f, 0.54f, 0.24f, 1.0f}, 1.0f}};
        const bool lit = !c.material || c.material->GetKind() != engine::MaterialKind::Unlit;
        // The id makes the icon's name, so id 7 gives "ball_icon_7", and ids must be unique for
        // two skins not to claim the same name.
        c.icon = "ball_icon_" + std::to_string(c.id);
        std::shared_ptr<const engine::Image> image =
            RenderBallIcon(*mesh, ramp, c.displayRotation + glm::vec3(90, 0, 0), lit);
        engine::SpriteLibrary::Register(c.icon, image);
        // The shop's tiles are UI images: with a renderer, the icon becomes a UI sprite too (the
        // library keeps the picture alive, so its texture stays).
        if (engine::RenderSystem* render = engine::RenderSystem::GetMain()) {
            engine::ui::SpriteInfo sprite;
            sprite.texture = render->GetTextureId(image);
            sprite.size = {float(image->width), float(image->height)};
            engine::ui::SpriteRegistry::Register(c.icon, sprite);
        }
    }
}

void ShopManager::Awake() {
    // Set before loading, so Instance() finds the manager even when the catalogue fails.
    s_instance = this;
    ShopStructureScriptable structure;
    Items items;
    // LoadCatalogue has said which file failed; the shop then stays closed.
    if (!LoadCatalogue(ShopStructure, itemList, structure, items)) return;
    // Icons come first because the loop below copies the configs into the page's list; an icon
    // drawn later would not reach those copies.
    MakeIcons(items);
    std::vector<ItemConfig> common;
    for (const ItemConfig& c : items.items)
        if (c.HasTag(Label::Common)) common.push_back(c);
    Shop::Initialize(structure.shopStructure, ConfigLinks{{0, common}});
    lastUsedItem = Shop::GetSelectedItem(0);
    InstallBallColors();
    // The hook looks the manager up on each call instead of capturing it, so it returns null once
    // the manager is gone.
    PlayerServices::selectedBallTemplate = [] {
        ShopManager* m = Instance();
        return m ? m->BallTemplate() : nullptr;
    };
    PlayerServices::shopActivated = [] { return PreLoader::ShopConfig.ShopActivated; };
    GenerateBallTemplate();
    if (engine::GameObject* t = ballTemplate_.Get()) {
        t->SetActive(true);
        if (auto* pools = engine::FindObjectOfType<SimplePoolContainersManager>()) pools->CreatePool(t);
        t->SetActive(false);
    }
    // With the shop off, the plain template built above stays in use and nothing here listens for
    // changes.
    if (!PreLoader::ShopConfig.ShopActivated) return;
    // Listening from creation rather than the first frame: the level manager starts the first level
    // in its own first frame, which may come before ours.
    engine::Ref<ShopManager> self(this);
    selectionListener_ = Shop::selectionChanged.Add([self](const ItemPtr&, bool selected) {
        if (ShopManager* m = self.Get(); m && selected) m->Refresh();
    });
    if (LevelManager* lm = LevelManager::Instance()) {
        levelListeners_.emplace_back(&lm->OnLevelInit, lm->OnLevelInit.Add([self] {
            if (ShopManager* m = self.Get()) m->Refresh();
        }));
        levelListeners_.emplace_back(&lm->OnLevelGenerated, lm->OnLevelGenerated.Add([self] {
            ShopManager* m = self.Get();
            LevelController* lc = m ? LevelController::Instance() : nullptr;
            if (lc && lc->CurrentLevel.Get()) m->DressPickups(lc->CurrentLevel.Get()->transform());
        }));
    }
}

void ShopManager::OnDestroy() {
    Shop::selectionChanged.Remove(selectionListener_);
    // The stored event pointers lead into the level manager, so they are followed only while one
    // exists.
    if (LevelManager::Instance())
        for (auto& [event, id] : levelListeners_) event->Remove(id);
    levelListeners_.clear();
    // A newer manager may have put itself here in its own Awake and must stay.
    if (s_instance.Get() == this) s_instance.Reset();
}

ItemPtr ShopManager::PreSelectedSkin() {
    return Shop::IsInit ? Shop::GetPreSelectedItem(0) : nullptr;
}

// The skin is taken before the unlock, because unlocking can move the pre-selection on. Afterwards
// lastUsedItem shows whether the selection reached Refresh; if it still differs, the selection
// state is announced from here.
bool ShopManager::UnlockPreSelectedSkin() {
    const ItemPtr item = PreSelectedSkin();
    if (!item) return false;
    Shop::UnlockPreSelectedItem(0, true);
    Shop::SelectItem(item);
    // The shop screen's tiles announce the new selection; without them the balls hear it here.
    if (ShopManager* m = Instance(); m && m->lastUsedItem != item) Shop::UpdateItemSelectionState(item, true);
    return true;
}

void ShopManager::Refresh() {
    GenerateBallTemplate();
    if (auto* pools = engine::FindObjectOfType<SimplePoolContainersManager>()) pools->RefreshPools();
}

void ShopManager::GenerateBallTemplate() {
    ItemPtr item = Shop::IsInit ? Shop::GetSelectedItem(0) : nullptr;
    engine::GameObject* original = OriginalBall.Get();
    // Leaving before the old template is destroyed keeps it usable when there is no selection or
    // no original.
    if (!item || !original) return;
    if (engine::GameObject* old = ballTemplate_.Get()) engine::Destroy(old);
    engine::GameObject* ball = engine::Instantiate(original, transform());
    // With the shop off the copy keeps the original's look; with it on, a skin lacking a mesh or a
    // material keeps the original's for that part.
    if (PreLoader::ShopConfig.ShopActivated) {
        if (auto* f = ball->GetComponent<engine::MeshFilter>(); f && item->mesh()) f->sharedMesh = item->mesh();
        if (auto* r = ball->GetComponent<engine::MeshRenderer>(); r && item->material())
            r->SetSharedMaterial(item->material());
    }
    ball->transform()->SetPosition({0.0f, -1000000.0f, 0.0f});
    ball->SetName(original->name());
    // A template sits out of play; the pool makes its copies active.
    ball->SetActive(false);
    ballTemplate_ = ball;
    lastUsedItem = item;
}

void ShopManager::DressPickups(engine::Transform* root) const {
    const ItemPtr item = lastUsedItem;
    if (!root || !item) return;
    // The level's tree is walked depth first with an explicit stack instead of recursion. Children
    // are pushed last to first, so of children A, B and C, A is popped first.
    std::vector<engine::Transform*> stack{root};
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        engine::GameObject* go = t->gameObject();
        if (go->GetComponent<PickupBallBehaviour>()) {
            if (auto* f = go->GetComponent<engine::MeshFilter>(); f && item->mesh()) f->sharedMesh = item->mesh();
            if (auto* r = go->GetComponent<engine::MeshRenderer>()) {
                // The skin's material goes on before the tint, since the colour is written to the
                // material the renderer then holds. Without a gradient colour no tint is set.
                if (item->material()) r->SetSharedMaterial(item->material());
                // The pickup shows the front colour of the drapa it will join.
                if (auto c = PlayerServices::gradientColor ? PlayerServices::gradientColor("SnakeGradient", 0.0f)
                                                           : std::nullopt)
                    r->material()->SetColor("_BaseColor", c->ToVec4());
            }
        }
        for (int i = t->childCount() - 1; i >= 0; --i)
            stack.push_back(t->GetChild(i));
    }
}

}  // namespace drapa
