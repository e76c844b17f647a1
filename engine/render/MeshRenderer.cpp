// MeshRenderer: the copy-on-first-use material keeps the shared one untouched; assigning a shared
// material afterwards drops the copy, as the engine the game was made for does.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
    b.Field("material", &MeshRenderer::sharedMaterial_).Field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (!ownMaterial_) {
        sharedMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return sharedMaterial_.get();
}

void MeshRenderer::OnEnable() {
    filter_ = gameObject()->GetComponent<MeshFilter>();
    Join();
}

}  // namespace engine
