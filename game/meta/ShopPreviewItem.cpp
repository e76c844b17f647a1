// ShopPreviewItem: building the 60-ball block.
#include "game/meta/ShopPreviewItem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/meta/BallColors.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopManager.h"

namespace drapa {

// Builds a tilted wall of plain ball objects under Parent and replaces it whole on each change.
// UpdateDisplay and ShowLockedItem both go through Build, which empties ballList first and refills
// it. After a disable, OnEnable returns to the selected skin, so another skin has to be asked for
// again once the component is enabled.
void ShopPreviewItem::Reflect(engine::TypeBuilder<ShopPreviewItem>& b) {
    b.Field("Parent", &ShopPreviewItem::Parent)
        .Field("offset", &ShopPreviewItem::offset)
        .Field("HiddenMaterial", &ShopPreviewItem::HiddenMaterial);
}

void ShopPreviewItem::Start() {
    started_ = true;
    UpdateDisplay();
}

void ShopPreviewItem::OnEnable() {
    if (!NeedsRefresh) return;
    NeedsRefresh = false;
    UpdateDisplay();
}

void ShopPreviewItem::OnDisable() {
    // Before Start there is nothing to refresh; setting the flag then would make OnEnable build a
    // block that Start builds again.
    if (started_) NeedsRefresh = true;
}

void ShopPreviewItem::UpdateDisplay() {
    // While the shop is not initialised, a null item gives the block the template's look.
    Build(Shop::IsInit ? Shop::GetSelectedItem(0) : nullptr, false);
}

void ShopPreviewItem::ShowLockedItem(const ItemPtr& item, bool hidden) {
    if (item) Build(item, hidden);
}

void ShopPreviewItem::Clear() {
    for (engine::Ref<engine::GameObject>& ball : ballList)
        if (engine::GameObject* go = ball.Get()) engine::Destroy(go);
    ballList.clear();
}

void ShopPreviewItem::Build(const ItemPtr& item, bool hidden) {
    Clear();
    engine::GameObject* parent = Parent.Get();
    if (!parent) return;
    shown_ = item;
    // What the drapa's balls wear: the current template's mesh and material, or the item's own.
    std::shared_ptr<const engine::Mesh> mesh = item ? item->mesh() : nullptr;
    std::shared_ptr<engine::Material> material = item ? item->material() : nullptr;
    if (ShopManager* shop = ShopManager::Instance(); shop && shop->BallTemplate()) {
        engine::GameObject* t = shop->BallTemplate();
        // Mesh and material fall back separately, so an item with only a material still gets the
        // template's mesh.
        if (!mesh)
            if (auto* f = t->GetComponent<engine::MeshFilter>()) mesh = f->sharedMesh;
        if (!material)
            if (auto* r = t->GetComponent<engine::MeshRenderer>()) material = r->sharedMaterial();
    }
    if (!mesh) mesh = engine::MeshLibrary::Find("Sphere");
    if (hidden && HiddenMaterial) material = HiddenMaterial;
    const glm::quat rotation(glm::radians(item ? item->displayRotation() : glm::vec3(-90, 0, 0)));
    // Reset before tilting, otherwise the rotations at the end would add up over rebuilds.
    parent->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            engine::GameObject* ball = engine::GameObject::Create("Preview Ball", parent->transform());
            // Kept inactive until all 60 exist, so the block appears in one go and its components
            // are filled in first.
            ball->SetActive(false);
            ball->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
            auto* renderer = ball->AddComponent<engine::MeshRenderer>();
            if (material) renderer->SetSharedMaterial(material);
            // Row 0 asks for the colour at 0 and row 9 at 0.9; 1.0 is not reached.
            if (!hidden)
                if (auto color = BallColorOf(item.get(), float(r) / float(kRows)))
                    renderer->material()->SetColor("_BaseColor", color->ToVec4());
            // Column 5, row 9 lands at offset + (3.5, 6.3, 0).
            ball->transform()->SetLocalPosition(offset + glm::vec3(float(c), float(r), 0.0f) * kSpacing);
            ball->transform()->SetLocalRotation(rotation);
            ballList.emplace_back(ball);
        }
    for (engine::Ref<engine::GameObject>& ball : ballList)
        if (engine::GameObject* go = ball.Get()) go->SetActive(true);
    parent->transform()->Rotate({0.0f, -30.0f, 0.0f});
    parent->transform()->Rotate({10.0f, 0.0f, 0.0f});
}

}  // namespace drapa
