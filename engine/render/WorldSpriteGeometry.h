// WorldSpriteGeometry: turns a frame's sprites, camera-facing particles, trail ribbons and world
// labels into triangles for the sprite shader, in batches split where the texture or the blend mode
// changes. CPU only, so the shapes are tested headless. Depends on RenderFrame and SpriteGeometry.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteGeometry.h"

namespace engine {

struct WorldSpriteBatch {
    SpriteSource source = SpriteSource::White;
    TextureId texture;
    GlyphAtlas* atlas = nullptr;
    bool additive = false;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// The camera's world axes, which billboards and default labels face along.
struct BillboardBasis {
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 eye{0.0f};
};

// Rows of a view matrix give the camera's axes in world space.
BillboardBasis GetBillboardBasis(const glm::mat4& view, glm::vec3 eye);

// Labels are rasterised at this size and scaled into the world, sharp enough for a phone's screen.
constexpr int kLabelPixelSize = 64;

class WorldSpriteBuilder {
public:
    void Clear();
    void AddSprite(const SpriteDesc& sprite);
    // `disc` is the soft round texture billboards use (invalid: square particles).
    void AddParticles(const ParticleBatch& batch, const BillboardBasis& basis, TextureId disc);
    // Ribbons turn about their own line to face the eye. Fewer than two points draw nothing.
    void AddTrail(const Trail& trail, const BillboardBasis& basis);
    // The label's layout is centred on its position; the atlas holds its font.
    void AddLabel(const WorldLabel& label, GlyphAtlas& atlas, const BillboardBasis& basis);

    const std::vector<SpriteVertex>& GetVertices() const { return vertices_; }
    const std::vector<WorldSpriteBatch>& GetBatches() const { return batches_; }

private:
    void Open(SpriteSource source, TextureId texture, GlyphAtlas* atlas, bool additive);
    void Close();

    std::vector<SpriteVertex> vertices_;
    std::vector<WorldSpriteBatch> batches_;
};

}  // namespace engine
