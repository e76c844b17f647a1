// Tests for SliceMesh: both halves closed, volumes that add up and match the cut, caps facing out,
// holes in caps, planes through vertices, planes that miss, and broken input.
#include "engine/render/MeshSlicer.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeshTestUtil.h"
#include "engine/core/Log.h"
#include "engine/render/MeshShapes.h"

namespace engine {
namespace {

// Cuts meshes with SliceMesh and checks both halves as solids in their own right. FindOpenEdge
// shows that the caps close each half, and ComputeVolume shows that nothing was lost or counted
// twice. "Above" is the side the plane normal points to. The remaining tests cover the direction
// of the caps, planes that leave the mesh whole, and input that is reported through the log while
// the slicer carries on.
constexpr double kPi = std::numbers::pi;

TEST(MeshSlicerTest, HalvesAreClosedAndTheirVolumesAddUp) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        glm::vec3 point;
        glm::vec3 normal;
        double aboveFraction;  // of the whole volume; negative: only check the sum
    };
    // The fractions come from geometry. The cube spans -0.5 to 0.5, so a cut at x = 0.2 leaves 0.3
    // above. The sphere cap has height h = 0.25 and radius R = 0.5, and pi * h * h * (3R - h) / 3
    // over the sphere's volume is about 0.156. The second case runs exactly through cube edges, so
    // existing vertices lie on the plane.
    const Case cases[] = {
        {"cube off centre", [] { return MakeCube(); }, {0.2f, 0, 0}, {1, 0, 0}, 0.3},
        {"cube diagonal through corners", [] { return MakeCube(); }, {0, 0, 0}, {1, -1, 0}, 0.5},
        {"cube oblique", [] { return MakeCube(); }, {0, 0, 0}, {1, 1, 1}, 0.5},
        {"cube oblique off centre", [] { return MakeCube(); }, {0.1f, 0.05f, 0}, {0.3f, 1, 0.2f}, -1},
        {"sphere cap",
         [] { return MakeSphere(); },
         {0, 0.25f, 0},
         {0, 1, 0},
         kPi * 0.0625 * 1.25 / 3.0 / (4.0 / 3.0 * kPi * 0.125)},
        {"icosphere tilted", [] { return MakeIcosahedron(0.5f, 2); }, {0, 0, 0.1f}, {0.2f, 0.1f, 1}, -1},
        {"rounded cube", [] { return MakeRoundedCube(); }, {0, 0, 0}, {0, 0, 1}, 0.5},
        {"ring across the hole", [] { return MakeRing(); }, {0, 0, 0}, {1, 0, 0}, 0.5},
        {"ring along its middle", [] { return MakeRing(); }, {0, 0, 0}, {0, 1, 0}, 0.5},
        {"star", [] { return MakeSpikyStar(); }, {0.05f, 0.02f, 0}, {1, 0.3f, 0.1f}, -1},
        {"cylinder lengthwise", [] { return MakeCylinder(); }, {0.1f, 0, 0}, {1, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh = c.make();
        const MeshSliceResult result = SliceMesh(mesh, c.point, c.normal);
        // A case that is not cut would leave one half empty, and the volume and closedness checks
        // after this would say little.
        ASSERT_TRUE(result.sliced);
        EXPECT_EQ(testing_mesh::FindOpenEdge(result.above), "");
        EXPECT_EQ(testing_mesh::FindOpenEdge(result.below), "");
        const double whole = ComputeVolume(mesh);
        const double above = ComputeVolume(result.above), below = ComputeVolume(result.below);
        EXPECT_GT(above, 0.0);
        EXPECT_GT(below, 0.0);
        // Compares the sum with the mesh's own volume, not with the ideal formula, so tessellation
        // error cancels and the tolerance can be tight.
        EXPECT_NEAR(above + below, whole, whole * 1e-4);
        if (c.aboveFraction >= 0.0) {
            EXPECT_NEAR(above / whole, c.aboveFraction, 0.02);
        }
        // Every vertex lies on its own side of the plane.
        const glm::vec3 n = glm::normalize(c.normal);
        // The distance uses the normalised normal because the cases pass normals of various
        // lengths. The small slack absorbs rounding in vertices computed on the plane.
        for (const glm::vec3& p : result.above.positions)
            ASSERT_GE(glm::dot(p - c.point, n), -1e-5f);
        for (const glm::vec3& p : result.below.positions)
            ASSERT_LE(glm::dot(p - c.point, n), 1e-5f);
        EXPECT_EQ(result.above.normals.size(), result.above.positions.size());
        EXPECT_EQ(result.below.uvs.size(), result.below.positions.size());
    }
}

TEST(MeshSlicerTest, CapsFaceAwayFromTheirHalf) {
    const MeshSliceResult result = SliceMesh(MakeCube(), {0, 0, 0.1f}, {0, 0, 1});
    int aboveCaps = 0, belowCaps = 0;
    for (size_t i = 0; i < result.above.positions.size(); ++i) {
        // Position alone is not enough: side wall vertices on the cut share this z but keep their
        // sideways normals. The upper half's cap looks down, towards the part that was removed.
        if (std::abs(result.above.positions[i].z - 0.1f) < 1e-6f &&
            result.above.normals[i] == glm::vec3(0, 0, -1)) {
            ++aboveCaps;
        }
    }
    for (size_t i = 0; i < result.below.positions.size(); ++i) {
        if (std::abs(result.below.positions[i].z - 0.1f) < 1e-6f &&
            result.below.normals[i] == glm::vec3(0, 0, 1)) {
            ++belowCaps;
        }
    }
    // A square cap needs at least its four corners; more are accepted so that the triangulation
    // stays free.
    EXPECT_GE(aboveCaps, 4);
    EXPECT_GE(belowCaps, 4);
    const Bounds above = result.above.ComputeBounds();
    EXPECT_NEAR(above.Min().z, 0.1f, 1e-6f);
    EXPECT_NEAR(above.Max().z, 0.5f, 1e-6f);
}

TEST(MeshSlicerTest, APlaneThatMissesLeavesTheMeshWholeOnItsSide) {
    const Mesh cube = MakeCube();
    struct Case {
        glm::vec3 point, normal;
        bool above;
    };
    // The last two planes lie exactly on a cube face. Touching counts as a miss, so the cube goes
    // whole to the side it occupies and no flat sliver appears on the other.
    for (const Case c : {Case{{0, 2, 0}, {0, 1, 0}, false}, Case{{0, -2, 0}, {0, 1, 0}, true},
                         Case{{0.5f, 0, 0}, {1, 0, 0}, false}, Case{{-0.5f, 0, 0}, {1, 0, 0}, true}}) {
        const MeshSliceResult result = SliceMesh(cube, c.point, c.normal);
        EXPECT_FALSE(result.sliced);
        EXPECT_EQ((c.above ? result.above : result.below).indices, cube.indices);
        EXPECT_TRUE((c.above ? result.below : result.above).indices.empty());
    }
}

TEST(MeshSlicerTest, BrokenInputIsReportedAndSkipped) {
    std::vector<std::string> errors;
    Log::SetEchoToStderr(false);
    // The listener holds a reference to the local errors vector, so it has to be removed before
    // the test returns.
    const int listener = Log::AddListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Mesh cube = MakeCube();
    const MeshSliceResult zero = SliceMesh(cube, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(zero.sliced);
    // With a zero normal there are no sides to choose from; the whole mesh is handed back as
    // "below".
    EXPECT_EQ(zero.below.indices, cube.indices);
    EXPECT_EQ(errors.size(), 1u);

    // Index 9999 is far past the cube's vertices. The triangle is dropped with one error and the
    // remaining cube is still cut into halves of volume 0.5.
    cube.indices.insert(cube.indices.end(), {0, 1, 9999});
    cube.normals.clear();  // missing attributes are tolerated
    const MeshSliceResult result = SliceMesh(cube, {0, 0, 0}, {0, 1, 0});
    EXPECT_TRUE(result.sliced);
    // One error came from the zero normal and one from the bad triangle, so the cleared normals
    // add none.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_NEAR(ComputeVolume(result.above), 0.5, 1e-5);
    Log::RemoveListener(listener);
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace engine
