// Material files: a palette by name for prefabs, and broken entries reported with their file.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MaterialFiles.h"
#include "engine/render/RenderAssets.h"
#include "testkit/TestWorld.h"

using namespace engine;

// Feeds small JSON texts to LoadMaterialText and checks its return value apart from what lands in
// MaterialLibrary. The two can differ: a false return may still leave a usable material behind.
// The library is static state that outlives a test, so each test clears it on entry and again at
// the end.
TEST(MaterialFilesTest, LoadsKindColoursAndFloats) {
    MaterialLibrary::Clear();
    ASSERT_TRUE(LoadMaterialText("road", R"({"kind": "Gradient", "colors": {"_TopColor": "#FF0000",
        "_BottomColor": [0, 0, 1, 0.5]}, "floats": {"_Transparent": 1}})",
                                 "materials/road.json"));
    auto m = MaterialLibrary::Find("road");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetKind(), MaterialKind::Gradient);
    // The six-digit hex form carries no alpha and comes out opaque, while the array form brings
    // its own.
    EXPECT_EQ(m->GetColor("_TopColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m->GetColor("_BottomColor"), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_TRUE(m->IsTransparent());
    MaterialLibrary::Clear();
}

TEST(MaterialFilesTest, BrokenEntriesAreNamedAndTheRestLoads) {
    MaterialLibrary::Clear();
    testkit::LogCapture log;
    EXPECT_FALSE(LoadMaterialText("bad", R"({"colors": {"_BaseColor": "red", "_EmissionColor": "#00FF00"}})",
                                  "materials/bad.json"));
    EXPECT_TRUE(log.Contains("materials/bad.json: colors._BaseColor: expected"));
    ASSERT_NE(MaterialLibrary::Find("bad"), nullptr);
    EXPECT_EQ(MaterialLibrary::Find("bad")->GetColor("_EmissionColor"), glm::vec4(0, 1, 0, 1));
    // Unlike a bad colour entry, an unknown kind leaves nothing registered under the name.
    EXPECT_FALSE(LoadMaterialText("x", R"({"kind": "Metal"})", "materials/x.json"));
    EXPECT_EQ(MaterialLibrary::Find("x"), nullptr);
    EXPECT_FALSE(LoadMaterialText("y", "[1, 2]", "materials/y.json"));
    MaterialLibrary::Clear();
}
