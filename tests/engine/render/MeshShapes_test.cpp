// Tests for the procedural shapes: closed and outward-wound, volumes against the formulas, bounds,
// normals, and attribute arrays that match the vertex count.
#include "engine/render/MeshShapes.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"

namespace engine {
namespace {

// Builds each procedural shape and checks it by geometry rather than against stored vertex data.
// FindOpenEdge proves that a surface is closed and consistently wound, and the sign and size of
// ComputeVolume then show that it faces outward and has the right dimensions. The later tests
// cover a shape that is not convex, an open plane, and parameters outside the useful range.
constexpr double kPi = std::numbers::pi;

TEST(MeshShapesTest, ClosedShapesHaveTheirVolumesAndBounds) {
    // Edge length of an icosahedron whose corners lie 0.5 from the centre: 0.5 / sin(72°) is about
    // 0.526. Cubed in the volume formula below, it gives about 0.317.
    const double icosahedronEdge = 0.5 / std::sin(2.0 * kPi / 5.0);
    // The inner cube and the rounding radius have to add up to the unit cube: 0.7 + 2 * 0.15 = 1.
    // The volume is then the core, six face slabs, twelve quarter cylinders and eight sphere
    // octants.
    const double core = 0.7, r = 0.15;
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        double volume;
        double tolerance;  // relative: tessellation sits inside the true surface
        glm::vec3 extents;
        // Allows the check that normals point away from the origin. It fails for the ring, whose
        // inner wall has normals facing the centre.
        bool convex;
    };
    const Case cases[] = {
        {"cube",
         [] {
             return MakeCube({1, 2, 3});
         },
         6.0,
         1e-6,
         {0.5f, 1.0f, 1.5f},
         true},
        {"sphere", [] { return MakeSphere(); }, 4.0 / 3.0 * kPi * 0.125, 0.03, {0.5f, 0.5f, 0.5f}, true},
        {"cylinder", [] { return MakeCylinder(); }, kPi * 0.25 * 2.0, 0.02, {0.5f, 1.0f, 0.5f}, true},
        {"icosahedron", [] { return MakeIcosahedron(); },
         5.0 / 12.0 * (3.0 + std::sqrt(5.0)) * std::pow(icosahedronEdge, 3), 1e-5, glm::vec3(0.4253254f),
         true},
        {"icosphere",
         [] { return MakeIcosahedron(0.5f, 3); },
         4.0 / 3.0 * kPi * 0.125,
         0.02,
         {0.5f, 0.5f, 0.5f},
         true},
        {"rounded cube",
         [] { return MakeRoundedCube(); },
         core * core * core + 6 * core * core * r + 3 * kPi * core * r * r + 4.0 / 3.0 * kPi * r * r * r,
         0.01,
         {0.5f, 0.5f, 0.5f},
         true},
        {"ring",
         [] { return MakeRing(); },
         2.0 * kPi * kPi * 0.35 * 0.15 * 0.15,
         0.06,
         {0.5f, 0.15f, 0.5f},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.make();
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
        EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
        // Must come before FindOpenEdge and ComputeVolume, which look up positions through these
        // indices; the ASSERT ends the test at the first bad one.
        for (uint32_t index : mesh.indices)
            ASSERT_LT(index, mesh.positions.size());
        EXPECT_EQ(testing_mesh::FindOpenEdge(mesh), "");
        EXPECT_NEAR(ComputeVolume(mesh), c.volume, c.volume * c.tolerance);
        // Flat facets between points on a curved convex surface cut volume off, so a result above
        // the formula means misplaced vertices even when it is within the tolerance.
        EXPECT_LE(ComputeVolume(mesh), c.volume * (1.0 + 1e-5));
        const Bounds bounds = mesh.ComputeBounds();
        EXPECT_NEAR(glm::length(bounds.center), 0.0f, 1e-5f);
        EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-3f);
        EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-3f);
        EXPECT_NEAR(bounds.extents.z, c.extents.z, 1e-3f);
        for (size_t i = 0; i < mesh.normals.size(); ++i) {
            ASSERT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << i;
            if (c.convex) {
                ASSERT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0.0f) << i;
            }
        }
    }
}

TEST(MeshShapesTest, SpikyStarIsClosedWithTipsOutside) {
    const Mesh star = MakeSpikyStar(0.5f, 0.3f);
    EXPECT_EQ(testing_mesh::FindOpenEdge(star), "");
    // Each of the 20 icosahedron faces becomes a spike with three side triangles, which makes 180
    // indices.
    EXPECT_EQ(star.indices.size(), 20u * 3u * 3u);
    const double coreVolume = ComputeVolume(MakeIcosahedron(0.3f));
    EXPECT_GT(ComputeVolume(star), coreVolume * 1.2);
    // The tips reach a radius of 0.5, so the star has to stay smaller than the sphere of that
    // radius.
    EXPECT_LT(ComputeVolume(star), 4.0 / 3.0 * kPi * 0.125);
    EXPECT_NEAR(star.ComputeBounds().extents.x, 0.5f, 0.05f);
}

TEST(MeshShapesTest, PlaneFacesUpAcrossItsCells) {
    const Mesh plane = MakePlane(10.0f, 4.0f, 5, 2);
    // Cells share their corner vertices: 5 by 2 cells need 6 by 3 points, and two triangles per
    // cell give 60 indices.
    EXPECT_EQ(plane.positions.size(), 6u * 3u);
    EXPECT_EQ(plane.indices.size(), 5u * 2u * 6u);
    const Bounds bounds = plane.ComputeBounds();
    EXPECT_EQ(bounds.extents, glm::vec3(5.0f, 0.0f, 2.0f));
    for (size_t i = 0; i < plane.indices.size(); i += 3) {
        const glm::vec3 a = plane.positions[plane.indices[i]];
        const glm::vec3 n =
            glm::cross(plane.positions[plane.indices[i + 1]] - a, plane.positions[plane.indices[i + 2]] - a);
        EXPECT_GT(n.y, 0.0f) << i;
    }
}

TEST(MeshShapesTest, OddParametersAreClampedToWorkingShapes) {
    // Segment counts of 0 and 1, a rounding radius larger than the cube and a subdivision level of
    // 99 must still give closed solids of positive volume.
    for (const Mesh& mesh : {MakeSphere(1.0f, 1, 1), MakeCylinder(1.0f, 1.0f, 0), MakeRing(1.0f, 0.2f, 1, 1),
                             MakeRoundedCube(1.0f, 5.0f, 0), MakeIcosahedron(1.0f, 99)}) {
        SCOPED_TRACE(mesh.name);
        EXPECT_EQ(testing_mesh::FindOpenEdge(mesh), "");
        EXPECT_GT(ComputeVolume(mesh), 0.0);
    }
    EXPECT_EQ(ComputeVolume(Mesh{}), 0.0);
    EXPECT_EQ(Mesh{}.ComputeBounds().extents, glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine
