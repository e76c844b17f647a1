// ShopPreviewItem: the ball preview: a block of 6 x 10 balls in the selected skin, coloured down
// each column as the drapa's columns are, or the same block in another skin (a tapped locked tile
// shows its silhouette, the free-skin offer shows the skin it offers). The balls are pictures only:
// the skin's mesh and material, no ball behaviour, no collider. The block is rebuilt at the first
// frame and whenever the component comes back after being disabled.
// Depends on ShopManager, Shop, BallColors, MeshRenderer.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ComponentSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "game/meta/ShopTypes.h"

namespace drapa {

class ShopPreviewItem : public ComponentSingleton<ShopPreviewItem> {
public:
    static constexpr const char* kTypeName = "ShopPreviewItem";
    static constexpr int kColumns = 6;
    static constexpr int kRows = 10;
    static constexpr float kSpacing = 0.7f;

    engine::Ref<engine::GameObject> Parent;
    glm::vec3 offset{0.0f};
    std::vector<engine::Ref<engine::GameObject>> ballList;
    std::shared_ptr<engine::Material> HiddenMaterial;
    bool NeedsRefresh = false;

    static void Reflect(engine::TypeBuilder<ShopPreviewItem>& b);

    // The block in the selected skin.
    void UpdateDisplay();
    // The block in `item`'s skin; `hidden` draws it in HiddenMaterial, uncoloured (a silhouette).
    void ShowLockedItem(const ItemPtr& item, bool hidden);
    // The skin the block shows now (null: none yet).
    const ItemPtr& ShownItem() const { return shown_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build(const ItemPtr& item, bool hidden);
    void Clear();
    bool started_ = false;
    ItemPtr shown_;
};

}  // namespace drapa
