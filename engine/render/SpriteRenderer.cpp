// SpriteRenderer: a gradient material by default, since that is what sprite skins set on it.
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

// Binds prefab names to the sprite's fields, gives each renderer a material it can change alone,
// and works out its world size. The name "material" fills sharedMaterial, which material()
// replaces with a private copy on first call.
void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& b) {
    b.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("size", &SpriteRenderer::size)
        .Field("material", &SpriteRenderer::sharedMaterial);
}

Material* SpriteRenderer::material() {
    if (!ownMaterial_) {
        // Copying first keeps colour changes away from other holders of the same material.
        if (sharedMaterial) {
            sharedMaterial = std::make_shared<Material>(*sharedMaterial);
        } else {
            sharedMaterial = std::make_shared<Material>(MaterialKind::Gradient);
            sharedMaterial->SetColor("_BottomColor", glm::vec4(1.0f));
        }
        ownMaterial_ = true;
    }
    return sharedMaterial.get();
}

glm::vec2 SpriteRenderer::GetWorldSize() const {
    if (!sprite || sprite->IsEmpty()) return size;
    // The floor avoids division by zero; 200 by 100 pixels at 100 per unit give 2 by 1.
    const float ppu = std::max(pixelsPerUnit, 1e-3f);
    return glm::vec2(sprite->width, sprite->height) / ppu;
}

}  // namespace engine
