// SpriteGeometry: non-indexed triangles keep the radial fill (a fan of varying size) and the quads in
// one stream; UI vertex counts are small, so the 50% index saving is not worth a second path.
#include "engine/render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Turns draw-list items into one stream of vertices and the batches that mark ranges in it.
// BuildSpriteMesh walks the items in order, opens or extends a batch for each, and has
// AppendQuadTriangles or AppendGlyphTriangles push vertices onto the end; the batch's count then
// follows from how far the stream has grown. A batch must therefore be opened before its vertices
// are added.
constexpr float kTwoPi = 6.28318530718f;

SpriteVertex MakeVertex(glm::vec2 p, glm::vec2 uv, glm::vec4 color) {
    SpriteVertex v;
    v.position = {p, 0.0f};
    v.uv = uv;
    v.color = color;
    return v;
}

// Corners run a top left, b top right, c bottom right, d bottom left; the two triangles share the
// diagonal a-c.
void AppendRect(const ScreenRect& rect, const ScreenRect& uv, glm::vec4 color, std::vector<SpriteVertex>& out) {
    SpriteVertex a = MakeVertex(rect.min, uv.min, color);
    SpriteVertex b = MakeVertex({rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, color);
    SpriteVertex c = MakeVertex(rect.max, uv.max, color);
    SpriteVertex d = MakeVertex({rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, color);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from the centre, at `angle` clockwise from straight up, leaves the rectangle.
glm::vec2 RadialEdgePoint(glm::vec2 center, glm::vec2 half, float angle) {
    glm::vec2 dir{std::sin(angle), -std::cos(angle)};
    // The direction is stretched until it meets the nearer pair of sides: with half (50, 25) and a
    // quarter turn, tx is 50 and the point lies 50 to the right of the centre. A component near
    // zero gets a huge distance, so the other axis decides.
    float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return center + dir * std::min(tx, ty);
}

// Expects a fillAmount strictly between 0 and 1, since it reads the unclamped value;
// AppendQuadTriangles handles both ends itself.
void AppendRadial(const QuadItem& quad, glm::vec4 color, std::vector<SpriteVertex>& out) {
    const ScreenRect& r = quad.rect;
    const glm::vec2 center = (r.min + r.max) * 0.5f;
    const glm::vec2 half = (r.max - r.min) * 0.5f;
    const float end = quad.fillAmount * kTwoPi;
    auto uvOf = [&](glm::vec2 p) {
        glm::vec2 t = (p - r.min) / glm::max(r.max - r.min, glm::vec2(1e-6f));
        return glm::mix(quad.uv.min, quad.uv.max, t);
    };
    // Including every corner the sweep passes keeps each fan edge on one side of the rectangle.
    const float corner = std::atan2(half.x, half.y);
    // The angles must ascend, and they do because corner lies between 0 and a quarter turn. A
    // square at half fill has corner pi/4 and end pi, which gives 0, pi/4, 3pi/4, pi: three
    // triangles.
    std::vector<float> angles{0.0f};
    for (float a : {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    for (size_t i = 1; i < angles.size(); ++i) {
        glm::vec2 p0 = RadialEdgePoint(center, half, angles[i - 1]);
        glm::vec2 p1 = RadialEdgePoint(center, half, angles[i]);
        out.push_back(MakeVertex(center, uvOf(center), color));
        out.push_back(MakeVertex(p0, uvOf(p0), color));
        out.push_back(MakeVertex(p1, uvOf(p1), color));
    }
}

}  // namespace

void AppendQuadTriangles(const QuadItem& quad, float alpha, std::vector<SpriteVertex>& out) {
    if (quad.rect.IsEmpty()) return;
    glm::vec4 color = quad.color;
    color.a *= alpha;
    const float amount = std::clamp(quad.fillAmount, 0.0f, 1.0f);
    switch (quad.fill) {
        case FillMethod::None: AppendRect(quad.rect, quad.uv, color, out); break;
        case FillMethod::Horizontal: {
            if (amount <= 0.0f) return;
            ScreenRect rect = quad.rect, uv = quad.uv;
            // Position and uv are cut by the same share, so the picture is cropped, not squeezed:
            // at amount 0.25 a quad 100 pixels wide shows the left quarter of its image on 25
            // pixels.
            rect.max.x = rect.min.x + quad.rect.Width() * amount;
            uv.max.x = uv.min.x + (quad.uv.max.x - quad.uv.min.x) * amount;
            AppendRect(rect, uv, color, out);
            break;
        }
        case FillMethod::Radial360:
            if (amount <= 0.0f) return;
            if (amount >= 1.0f)
                AppendRect(quad.rect, quad.uv, color, out);
            else
                AppendRadial(quad, color, out);
            break;
    }
}

void AppendGlyphTriangles(const TextLayout& layout, glm::vec4 color, glm::vec4 outline, GlyphAtlas& atlas,
                          const std::function<glm::vec3(glm::vec2)>& place, std::vector<SpriteVertex>& out) {
    const float inv = 1.0f / static_cast<float>(atlas.GetSide());
    // An outline needs room outside the glyph's box, so the quad and its uv widen by the same
    // margin and the scale stays one texel per layout pixel: a 10 by 12 glyph becomes 14 by 16.
    const float grow = outline.a > 0.0f ? kOutlineTexels : 0.0f;
    for (const PlacedGlyph& g : layout.glyphs) {
        const AtlasGlyph& a = atlas.GetGlyph(g.glyph, layout.pixelSize);
        if (a.size.x == 0 || a.size.y == 0) continue;
        glm::vec2 topLeft = g.pen + glm::vec2(a.bearing.x, -a.bearing.y) - grow;
        glm::vec2 bottomRight = topLeft + glm::vec2(a.size) + 2.0f * grow;
        glm::vec2 uv0 = (glm::vec2(a.origin) - grow) * inv;
        glm::vec2 uv1 = (glm::vec2(a.origin + a.size) + grow) * inv;
        SpriteVertex v[4];
        const glm::vec2 corners[4] = {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}};
        const glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = place(corners[i]);
            v[i].uv = uvs[i];
            v[i].color = color;
            v[i].outline = outline;
            v[i].glyph = 1.0f;
        }
        out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
}

SpriteMesh BuildSpriteMesh(const DrawList2D& list, const AtlasLookup& lookupAtlas) {
    SpriteMesh mesh;
    // Extends the last batch when source, clip and the texture or atlas in use all match, and
    // otherwise starts one at the current end of the vertices. A last batch that received no
    // vertices, say from a quad with zero fill, is dropped first.
    auto open = [&](SpriteSource source, TextureId texture, GlyphAtlas* atlas, int clip) {
        if (!mesh.batches.empty()) {
            SpriteBatch& last = mesh.batches.back();
            bool same = last.source == source && last.clip == clip &&
                        (source != SpriteSource::Texture || last.texture == texture) &&
                        (source != SpriteSource::Atlas || last.atlas == atlas);
            if (same) return;
            if (last.vertexCount == 0) mesh.batches.pop_back();
        }
        SpriteBatch batch;
        batch.source = source;
        batch.texture = texture;
        batch.atlas = atlas;
        batch.clip = clip;
        batch.firstVertex = static_cast<uint32_t>(mesh.vertices.size());
        mesh.batches.push_back(batch);
    };
    for (const DrawItem& item : list.GetItems()) {
        if (item.kind == DrawItem::Kind::Quad) {
            SpriteSource source = item.quad.texture.IsValid() ? SpriteSource::Texture : SpriteSource::White;
            open(source, item.quad.texture, nullptr, item.clip);
            AppendQuadTriangles(item.quad, item.alpha, mesh.vertices);
        } else {
            GlyphAtlas* atlas = item.text.layout.font ? lookupAtlas(item.text.layout.font) : nullptr;
            // Skipping before open means a label without an atlas neither splits the current batch
            // nor adds one.
            if (!atlas) continue;
            open(SpriteSource::Atlas, {}, atlas, item.clip);
            glm::vec4 color = item.text.color, outline = item.text.outlineColor;
            color.a *= item.alpha;
            outline.a *= item.alpha;
            const glm::vec2 origin = item.text.origin;
            AppendGlyphTriangles(item.text.layout, color, outline, *atlas,
                                 [origin](glm::vec2 p) { return glm::vec3(origin + p, 0.0f); }, mesh.vertices);
        }
        // Counted from the batch's start, so it covers every item merged into it: two plain quads
        // and then three visible glyphs under one clip give counts of 12 and 18.
        mesh.batches.back().vertexCount =
            static_cast<uint32_t>(mesh.vertices.size()) - mesh.batches.back().firstVertex;
    }
    // Since open drops an empty predecessor, only the final batch can still be empty here.
    if (!mesh.batches.empty() && mesh.batches.back().vertexCount == 0) mesh.batches.pop_back();
    return mesh;
}

}  // namespace engine
