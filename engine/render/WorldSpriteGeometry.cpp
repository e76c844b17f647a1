// WorldSpriteGeometry: everything here is blended and drawn after the opaque pass; keeping it in
// submission order (no depth sort) is the trade-off: these effects rarely overlap each other.
#include "engine/render/WorldSpriteGeometry.h"

#include <cmath>

#include "engine/render/TextLayout.h"

namespace engine {

namespace {

// Turns sprites, particles, trails and labels into triangle lists that share one vertex array,
// with batches marking the ranges that draw with the same state. Each Add method rejects input
// that would draw nothing, calls Open with its source, texture, atlas and blend mode, appends
// quads of six vertices, then calls Close to set the batch's count. Open compares against the last
// batch only, so neighbours with equal state merge while submission order is kept: states A, B, A
// give three batches. Positions are already in world space when stored.
bool IsAdditive(const Material* material) {
    return material && material->GetFloat("_Additive") > 0.5f;
}

// No material gives white, which leaves the colour it is multiplied with unchanged.
glm::vec4 MaterialTint(const Material* material) {
    return material ? material->GetColor("_BaseColor") : glm::vec4(1.0f);
}

SpriteVertex Vertex(glm::vec3 p, glm::vec2 uv, glm::vec4 color) {
    SpriteVertex v;
    v.position = p;
    v.uv = uv;
    v.color = color;
    return v;
}

// Takes the corners in order around the quad and splits it along a-c into two triangles with the
// same winding, so six vertices are stored and no index buffer is needed.
void AppendQuad(std::vector<SpriteVertex>& out, const SpriteVertex& a, const SpriteVertex& b,
                const SpriteVertex& c, const SpriteVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

BillboardBasis GetBillboardBasis(const glm::mat4& view, glm::vec3 eye) {
    BillboardBasis basis;
    // GLM indexes the column first, so these three values are row 0 of the view matrix.
    // Normalising removes any scale in the view.
    basis.right = glm::normalize(glm::vec3(view[0][0], view[1][0], view[2][0]));
    basis.up = glm::normalize(glm::vec3(view[0][1], view[1][1], view[2][1]));
    basis.eye = eye;
    return basis;
}

void WorldSpriteBuilder::Clear() {
    vertices_.clear();
    batches_.clear();
}

// When the state matches the last batch, that batch stays open and keeps its firstVertex;
// otherwise a new one starts at the current end of the vertex array. Each call must be paired with
// Close after the vertices are appended.
void WorldSpriteBuilder::Open(SpriteSource source, TextureId texture, GlyphAtlas* atlas, bool additive) {
    if (!batches_.empty()) {
        const WorldSpriteBatch& last = batches_.back();
        if (last.source == source && last.texture == texture && last.atlas == atlas &&
            last.additive == additive)
            return;
        if (last.vertexCount == 0) batches_.pop_back();
    }
    WorldSpriteBatch batch;
    batch.source = source;
    batch.texture = texture;
    batch.atlas = atlas;
    batch.additive = additive;
    batch.firstVertex = static_cast<uint32_t>(vertices_.size());
    batches_.push_back(batch);
}

void WorldSpriteBuilder::Close() {
    WorldSpriteBatch& batch = batches_.back();
    // Counted from firstVertex to the end of the array, not added up, so a reused batch simply
    // grows: a second sprite with the same state takes it from 6 to 12. This relies on vertices
    // being appended only to the last batch.
    batch.vertexCount = static_cast<uint32_t>(vertices_.size()) - batch.firstVertex;
    // Drops a batch that received no vertices, for instance when a label's glyphs produced no
    // triangles.
    if (batch.vertexCount == 0) batches_.pop_back();
}

void WorldSpriteBuilder::AddSprite(const SpriteDesc& sprite) {
    if (sprite.size.x <= 0.0f || sprite.size.y <= 0.0f) return;
    Open(sprite.texture.IsValid() ? SpriteSource::Texture : SpriteSource::White, sprite.texture, nullptr,
         IsAdditive(sprite.material));
    glm::vec4 bottom = sprite.color, top = sprite.color;
    // A gradient material is tinted by its two end colours alone; _BaseColor is not read for it.
    // The GPU interpolates between the bottom and top vertices.
    if (sprite.material && sprite.material->GetKind() == MaterialKind::Gradient) {
        bottom *= sprite.material->GetColor("_BottomColor");
        top *= sprite.material->GetColor("_TopColor");
    } else {
        bottom = top = sprite.color * MaterialTint(sprite.material);
    }
    // The pivot is a fraction of the size and lands on the local origin: size (2, 4) with pivot
    // (0.5, 0) gives lo (-1, 0) and hi (1, 4).
    const glm::vec2 lo = -sprite.pivot * sprite.size, hi = lo + sprite.size;
    auto place = [&](float x, float y) { return glm::vec3(sprite.world * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Image rows run top to bottom, so uv.y = min is the sprite's top edge.
    AppendQuad(vertices_, Vertex(place(lo.x, lo.y), {sprite.uv.min.x, sprite.uv.max.y}, bottom),
               Vertex(place(hi.x, lo.y), {sprite.uv.max.x, sprite.uv.max.y}, bottom),
               Vertex(place(hi.x, hi.y), {sprite.uv.max.x, sprite.uv.min.y}, top),
               Vertex(place(lo.x, hi.y), {sprite.uv.min.x, sprite.uv.min.y}, top));
    Close();
}

void WorldSpriteBuilder::AddParticles(const ParticleBatch& batch, const BillboardBasis& basis,
                                      TextureId disc) {
    if (batch.particles.empty()) return;
    Open(disc.IsValid() ? SpriteSource::Texture : SpriteSource::White, disc, nullptr,
         IsAdditive(batch.material));
    const glm::vec4 tint = MaterialTint(batch.material);
    for (const Particle& p : batch.particles) {
        const float half = p.size * 0.5f;
        const float c = std::cos(p.rotation), s = std::sin(p.rotation);
        // r and u are the camera's axes turned by the rotation in radians, each half the
        // particle's size long. They stay perpendicular, so the quad remains a square facing the
        // camera: at a quarter turn r points along up and u along -right.
        const glm::vec3 r = (basis.right * c + basis.up * s) * half;
        const glm::vec3 u = (basis.up * c - basis.right * s) * half;
        const glm::vec4 color = p.color * tint;
        AppendQuad(vertices_, Vertex(p.position - r - u, {0, 1}, color),
                   Vertex(p.position + r - u, {1, 1}, color), Vertex(p.position + r + u, {1, 0}, color),
                   Vertex(p.position - r + u, {0, 0}, color));
    }
    Close();
}

void WorldSpriteBuilder::AddTrail(const Trail& trail, const BillboardBasis& basis) {
    const size_t n = trail.points.size();
    if (n < 2) return;
    // Distance travelled up to each point. Dividing by the total gives t by length, not by index:
    // distances 0, 1, 4 give t = 0, 0.25, 1, so uneven spacing does not stretch the gradient.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + glm::length(trail.points[i].position - trail.points[i - 1].position);
    const float total = along.back();
    // Coincident points would make the division by total below a division by zero.
    if (total <= 1e-6f) return;
    Open(SpriteSource::White, {}, nullptr, IsAdditive(trail.material));
    const glm::vec4 tint = MaterialTint(trail.material);
    std::vector<SpriteVertex> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = trail.points[i].position;
        // The direction spans both neighbours, which smooths the bends; the clamped indices make
        // the end points use their single neighbour.
        const glm::vec3 next = trail.points[std::min(i + 1, n - 1)].position;
        const glm::vec3 prev = trail.points[i == 0 ? 0 : i - 1].position;
        glm::vec3 dir = next - prev;
        glm::vec3 side = glm::cross(dir, basis.eye - p);
        // Looking straight down the ribbon leaves no side to turn to; any perpendicular does.
        if (glm::dot(side, side) < 1e-10f) side = glm::cross(dir, basis.up);
        // Reached when the direction is parallel to up too, or zero because both neighbours
        // coincide; normalising a zero vector would give NaN.
        if (glm::dot(side, side) < 1e-10f) side = basis.right;
        side = glm::normalize(side) * (trail.points[i].width * 0.5f);
        const float t = along[i] / total;
        const glm::vec4 color = EvaluateGradient(trail.gradient, t) * tint;
        left[i] = Vertex(p - side, {0.0f, t}, color);
        right[i] = Vertex(p + side, {1.0f, t}, color);
    }
    // Neighbouring quads share their edge vertices, so the ribbon has no gaps; n points give n - 1
    // quads.
    for (size_t i = 1; i < n; ++i)
        AppendQuad(vertices_, left[i - 1], right[i - 1], right[i], left[i]);
    Close();
}

void WorldSpriteBuilder::AddLabel(const WorldLabel& label, GlyphAtlas& atlas, const BillboardBasis& basis) {
    if (label.text.empty() || label.size <= 0.0f) return;
    TextLayoutOptions options;
    options.pixelSize = kLabelPixelSize;
    options.horizontal = HorizontalAlign::Center;
    const TextLayout layout = LayOutText(atlas.GetFontPointer(), label.text, options);
    if (layout.glyphs.empty()) return;
    // The label's own axes count only when both are non-zero; with just one set, it faces the
    // camera.
    const bool ownAxes = glm::dot(label.right, label.right) > 0.0f && glm::dot(label.up, label.up) > 0.0f;
    const glm::vec3 right = ownAxes ? glm::normalize(label.right) : basis.right;
    const glm::vec3 up = ownAxes ? glm::normalize(label.up) : basis.up;
    // World units per layout pixel: a label size of 0.5 gives 0.5 / 64 = 0.0078125.
    const float scale = label.size / static_cast<float>(kLabelPixelSize);
    const glm::vec2 half = layout.size * 0.5f;
    const glm::vec3 origin = label.position;
    Open(SpriteSource::Atlas, {}, &atlas, false);
    AppendGlyphTriangles(
        layout, label.color, label.outlineColor, atlas,
        [&](glm::vec2 p) {
            // Layout y grows downwards and world up grows upwards, hence half.y - p.y; subtracting
            // half puts the layout's middle on the label's position.
            return origin + right * ((p.x - half.x) * scale) + up * ((half.y - p.y) * scale);
        },
        vertices_);
    Close();
}

}  // namespace engine
