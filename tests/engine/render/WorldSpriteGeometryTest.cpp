// Shapes of world sprites, billboards, trail ribbons and labels.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/WorldSpriteGeometry.h"

using namespace engine;

namespace {

// Checks the vertices that WorldSpriteBuilder generates for particles, trails, sprites and labels,
// without drawing them. The camera-facing shapes take a BillboardBasis made from a view matrix and
// the eye position; this one looks along +z from z = -10, so its right and up are the world's x
// and y and the expected corners can be worked out by hand. Each quad is six vertices, and the
// tests index straight into the vertex list, so they depend on the order of corners as well as on
// their positions.
BillboardBasis FrontCamera() {
    glm::vec3 eye{0, 0, -10};
    return GetBillboardBasis(glm::lookAtLH(eye, glm::vec3(0), {0, 1, 0}), eye);
}

TEST(WorldSpriteGeometryTest, BasisOfALeftHandedViewIsRightAndUp) {
    BillboardBasis basis = FrontCamera();
    EXPECT_NEAR(basis.right.x, 1.0f, 1e-5f);
    EXPECT_NEAR(basis.up.y, 1.0f, 1e-5f);
}

// Two plain particles give 12 vertices in the first batch, so the additive particle begins at
// vertex 12. A size of 2 is the full width, which puts the corners of the first particle at plus
// and minus 1.
TEST(WorldSpriteGeometryTest, BillboardsFaceTheCameraAndBatchByBlendMode) {
    WorldSpriteBuilder builder;
    Material additive;
    additive.SetFloat("_Additive", 1.0f);
    additive.SetColor("_BaseColor", {1, 0.5f, 1, 1});
    ParticleBatch plain, glow;
    plain.particles = {{{0, 0, 0}, 2.0f, {1, 1, 1, 1}, 0.0f}, {{5, 0, 0}, 2.0f, {1, 0, 0, 1}, 0.0f}};
    glow.material = &additive;
    glow.particles = {{{0, 3, 0}, 1.0f, {1, 1, 1, 1}, 0.0f}};
    builder.AddParticles(plain, FrontCamera(), TextureId{0, 1});
    builder.AddParticles(glow, FrontCamera(), TextureId{0, 1});
    ASSERT_EQ(builder.GetBatches().size(), 2u);
    EXPECT_EQ(builder.GetBatches()[0].vertexCount, 12u);
    EXPECT_TRUE(builder.GetBatches()[1].additive);
    const auto& v = builder.GetVertices();
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].position.z, 0.0f) << "in the plane facing the camera";
        EXPECT_FLOAT_EQ(std::abs(v[i].position.x), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(v[i].position.y), 1.0f);
    }
    // The particle itself is white, so the product with the material's colour is that colour
    // unchanged.
    EXPECT_EQ(v[12].color, glm::vec4(1, 0.5f, 1, 1)) << "the material tints the particle";
}

// The width of each point is the full distance across the ribbon, and the gradient runs from the
// first point (0) to the last (1). The middle point is halfway, so red (1, 0, 0, 1) and
// transparent blue (0, 0, 1, 0) mix to (0.5, 0, 0.5, 0.5).
TEST(WorldSpriteGeometryTest, TrailRibbonIsAsWideAsItsPointsAndFollowsTheGradient) {
    Trail trail;
    trail.points = {{{0, 0, 0}, 2.0f}, {{0, 0, 5}, 1.0f}, {{0, 0, 10}, 0.0f}};
    trail.gradient = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
    WorldSpriteBuilder builder;
    glm::vec3 eye{0, 10, -5};
    builder.AddTrail(trail, GetBillboardBasis(glm::lookAtLH(eye, glm::vec3(0, 0, 5), {0, 1, 0}), eye));
    const auto& v = builder.GetVertices();
    ASSERT_EQ(v.size(), 12u);  // two segments, two triangles each
    // First quad as two triangles: (head left, head right, next right), (head left, next right, next left).
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 2.0f, 1e-4f);
    // Vertices 4 and 5 are the two sides at the second point, whose width is 1.
    EXPECT_NEAR(glm::distance(v[4].position, v[5].position), 1.0f, 1e-4f);
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(v[2].color, glm::vec4(0.5f, 0, 0.5f, 0.5f));
    // The ribbon runs along Z, so its width is across X.
    EXPECT_NEAR(std::abs(v[0].position.x), 1.0f, 1e-4f);
}

// A single point makes no segment, and two equal points have no direction to lay a width across.
// Neither may leave an empty batch behind.
TEST(WorldSpriteGeometryTest, DegenerateTrailsDrawNothing) {
    WorldSpriteBuilder builder;
    Trail one, still;
    one.points = {{{0, 0, 0}, 1.0f}};
    still.points = {{{1, 1, 1}, 1.0f}, {{1, 1, 1}, 1.0f}};
    builder.AddTrail(one, FrontCamera());
    builder.AddTrail(still, FrontCamera());
    EXPECT_TRUE(builder.GetVertices().empty());
    EXPECT_TRUE(builder.GetBatches().empty());
}

// Width normally lies across both the trail and the line of sight. Here the two are parallel,
// their cross product is zero, and normalising it would give no usable direction, so another axis
// has to stand in with the width kept at 1.
TEST(WorldSpriteGeometryTest, TrailSeenEndOnStillGetsAWidth) {
    Trail trail;
    trail.points = {{{0, 0, 0}, 1.0f}, {{0, 0, 5}, 1.0f}};
    WorldSpriteBuilder builder;
    BillboardBasis basis = FrontCamera();  // eye on the trail's own line
    builder.AddTrail(trail, basis);
    ASSERT_EQ(builder.GetVertices().size(), 6u);
    EXPECT_NEAR(glm::distance(builder.GetVertices()[0].position, builder.GetVertices()[1].position), 1.0f,
                1e-4f);
}

// A pivot of (0.5, 0) puts the origin at the middle of the bottom edge, so a 2 by 4 sprite spans x
// from -1 to 1 and y from 0 to 4. Vertex 0 is the bottom left corner and vertex 2 the top right.
TEST(WorldSpriteGeometryTest, GradientSpritePaintsBottomAndTop) {
    Material gradient(MaterialKind::Gradient);
    gradient.SetColor("_BottomColor", {1, 0, 0, 1});
    gradient.SetColor("_TopColor", {0, 1, 0, 1});
    SpriteDesc sprite;
    sprite.material = &gradient;
    sprite.size = {2, 4};
    sprite.pivot = {0.5f, 0.0f};
    WorldSpriteBuilder builder;
    builder.AddSprite(sprite);
    const auto& v = builder.GetVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].position, glm::vec3(-1, 0, 0));
    EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(v[2].position, glm::vec3(1, 4, 0));
    EXPECT_EQ(v[2].color, glm::vec4(0, 1, 0, 1));
}

// Two characters give two quads. The tolerances leave room for the glyphs' own shapes, which do
// not fill the line height evenly.
TEST(WorldSpriteGeometryTest, LabelIsCentredOnItsPositionAndScaledToItsSize) {
    std::shared_ptr<const Font> font = Font::LoadDefault();
    ASSERT_NE(font, nullptr) << "install fonts-wqy-microhei";
    GlyphAtlas atlas(font);
    WorldLabel label;
    label.text = "X5";
    label.position = {10, 2, 0};
    label.size = 1.0f;
    WorldSpriteBuilder builder;
    builder.AddLabel(label, atlas, FrontCamera());
    const auto& v = builder.GetVertices();
    ASSERT_EQ(v.size(), 12u);
    // The box starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const SpriteVertex& s : v) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
        EXPECT_EQ(s.glyph, 1.0f);
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    EXPECT_NEAR(centre.x, 10.0f, 0.2f);
    EXPECT_NEAR(centre.y, 2.0f, 0.3f);
    EXPECT_LT(hi.y - lo.y, 1.2f);
    EXPECT_GT(hi.y - lo.y, 0.4f);
    // Its own axes, when given, win over the camera's.
    label.right = {0, 0, 1};
    label.up = {0, 1, 0};
    // Without this the first label's vertices would stay in the list, and their spread along x
    // would fail the check below.
    builder.Clear();
    builder.AddLabel(label, atlas, FrontCamera());
    // With right along z and up along y, the label lies in the plane x = 10; the camera's axes
    // would have spread it along x.
    for (const SpriteVertex& s : builder.GetVertices())
        EXPECT_FLOAT_EQ(s.position.x, 10.0f);
}

}  // namespace
