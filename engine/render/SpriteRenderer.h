// SpriteRenderer: a flat picture in the world (the skin setters swap its sprite and colour), its
// size in world units from the sprite's pixels and pixelsPerUnit. Its own material instance carries
// "_TopColor" and "_BottomColor" for gradient sprites. Depends on the core object model, RenderAssets.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"
#include "engine/render/RenderAssets.h"

namespace engine {

class SpriteRenderer : public Component, public LiveList<SpriteRenderer> {
public:
    static constexpr const char* kTypeName = "SpriteRenderer";

    std::shared_ptr<const Image> sprite;  // by name in prefab files; none: a plain quad
    Color color = Color::White();
    float pixelsPerUnit = 100.0f;
    glm::vec2 size{1.0f};  // used when there is no sprite
    std::shared_ptr<Material> sharedMaterial;

    static void Reflect(TypeBuilder<SpriteRenderer>& b);

    // This renderer's own material (a gradient material when it had none), made on first use.
    Material* material();
    glm::vec2 GetWorldSize() const;

    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }

private:
    bool ownMaterial_ = false;
};

}  // namespace engine
