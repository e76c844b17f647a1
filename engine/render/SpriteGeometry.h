// SpriteGeometry: turns the UI draw list (and world labels) into triangles for the sprite shader:
// quads with fills, glyph quads looked up in a GlyphAtlas, batches split where the texture or the
// clip changes so submission order is kept. CPU only, so it is tested headless.
// Depends on DrawList2D and GlyphAtlas.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

struct SpriteVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec4 outline{0.0f};
    float glyph = 0.0f;  // 1: uv reads atlas coverage; 0: uv reads an RGBA texture
};

enum class SpriteSource { White, Texture, Atlas };

struct SpriteBatch {
    SpriteSource source = SpriteSource::White;
    TextureId texture;
    GlyphAtlas* atlas = nullptr;
    int clip = -1;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

struct SpriteMesh {
    std::vector<SpriteVertex> vertices;
    std::vector<SpriteBatch> batches;
};

// Outline thickness in atlas texels; must stay below GlyphAtlas::kPadding.
constexpr float kOutlineTexels = 2.0f;

using AtlasLookup = std::function<GlyphAtlas*(const std::shared_ptr<const Font>&)>;

// Triangles (three vertices each) for a quad, honouring the fill method and amount.
void AppendQuadTriangles(const QuadItem& quad, float alpha, std::vector<SpriteVertex>& out);

// Glyph quads placed by `place`, which maps layout coordinates (pixels, y down) to a position.
void AppendGlyphTriangles(const TextLayout& layout, glm::vec4 color, glm::vec4 outline, GlyphAtlas& atlas,
                          const std::function<glm::vec3(glm::vec2)>& place, std::vector<SpriteVertex>& out);

// Items with a missing atlas (no font) are skipped. Batches keep draw-list order.
SpriteMesh BuildSpriteMesh(const DrawList2D& list, const AtlasLookup& lookupAtlas);

}  // namespace engine
