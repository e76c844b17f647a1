// Scenes: files to objects, held activation, survivors of a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "testkit/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes two small scene files to a temporary content folder, so the tests go through real file
// loading.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root = fs::temp_directory_path() / ("drapa-scenes-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes/boot.json") << R"({"name": "boot", "objects": [{"name": "Loader"}]})";
        std::ofstream(root / "scenes/main.json")
            << R"({"name": "main", "objects": [{"name": "Level", "children": [{"name": "Road"}]}, {"name": "Canvas"}]})";
        Resources::SetContentRoot(root.string());
        // The position in this list is the build index: boot is 0 and main is 1.
        SceneManager::SetBuildScenes({"scenes/boot", "scenes/main"});
    }
    void TearDown() override {
        // The content root is static and would otherwise still point at the deleted folder in
        // later tests.
        Resources::SetContentRoot("");
        fs::remove_all(root);
    }
    fs::path root;
    testkit::TestWorld tw;
};

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can still be tested after the scene
    // change, when a raw pointer would dangle.
    Ref<GameObject> loader = tw.world().Find("Loader");
    ASSERT_TRUE(loader);

    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    tw.Step(5);
    // Five frames do not move it past 0.9 while activation is held back.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(loader) << "the old scene stays until activation";
    op->allowSceneActivation = true;
    // One frame is enough to swap the scenes: Loader goes, main's objects appear, and Keeper
    // stays.
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(loader);
    EXPECT_NE(tw.world().Find("Level/Road"), nullptr);
    EXPECT_NE(tw.world().Find("Canvas"), nullptr);
    EXPECT_NE(tw.world().Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(SceneTest, MissingSceneIndexIsRefused) {
    EXPECT_FALSE(SceneManager::LoadSceneImmediate(7));
    EXPECT_TRUE(tw.log.Contains("no scene with build index 7"));
}

TEST_F(SceneTest, ContentPathsCannotLeaveTheContentFolder) {
    // Both ways out are tried, climbing with .. and an absolute path. The read of boot.json shows
    // that ordinary relative paths still work.
    EXPECT_FALSE(Resources::ReadText("../etc/passwd"));
    EXPECT_FALSE(Resources::ReadText("/etc/passwd"));
    EXPECT_TRUE(Resources::ReadText("scenes/boot.json"));
    EXPECT_EQ(Resources::ListFolder("scenes", ".json"),
              (std::vector<std::string>{"scenes/boot.json", "scenes/main.json"}));
}

}  // namespace
