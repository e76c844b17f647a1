// The boot: PreLoader's A/B initialisation and held activation, the loading screen's count-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/SingletonRegistry.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UITypes.h"
#include "platform/Brask.h"
#include "platform/OrboLoadingScene.h"
#include "platform/PlatformTypes.h"
#include "platform/PreLoader.h"
#include "testkit/TestWorld.h"

namespace drapa {
namespace {

// Tests the boot at two levels: the static configuration records alone, then whole boots from
// scene files written to a temporary folder. The fixture's sceneLoaded listener notes the frame in
// which scene 1 arrives and whether the A/B initialisation had run by then. Each scene test writes
// its own boot scene, loads it as scene 0, steps frame by frame and reads those notes back. The
// configuration and the singletons are static, so they are reset before and after use.
TEST(InitializeABTestTest, TakesThreeRemoteRecordsForcesTheShopOnAndLeavesTheOtherTwo) {
    PreLoader::ResetConfigs();
    Brask::Reset();
    ASSERT_TRUE(Brask::SetRemoteConfig(R"({
        "AbTestConfig": {"HarderLevels": true, "UseSounds": false},
        "ShopConfig": {"ShopActivated": false, "UnlockWithRV": true},
        "PitStopConfig": {"UsePitStop": true},
        "DifficultyConfig": {"UseDifficulty": true},
        "EconomyRemoteConfig": {"RVAtStartMinGameCount": 9}})",
                                       "test"));
    EXPECT_FALSE(PreLoader::TestInitilaized);
    PreLoader::InitializeABTest();
    EXPECT_TRUE(PreLoader::TestInitilaized);
    EXPECT_TRUE(PreLoader::AbTestConfig.HarderLevels);
    EXPECT_FALSE(PreLoader::AbTestConfig.UseSounds);
    EXPECT_TRUE(PreLoader::AbTestConfig.RVAtStart);  // not delivered: its default
    EXPECT_TRUE(PreLoader::ShopConfig.ShopActivated) << "forced on whatever the remote value";
    EXPECT_TRUE(PreLoader::ShopConfig.UnlockWithRV);
    EXPECT_TRUE(PreLoader::PitStopConfig.UsePitStop);
    // The text delivers true here and 9 for the economy record, yet both keep their defaults,
    // false and 3: initialisation copies only three of the five records.
    EXPECT_FALSE(PreLoader::DifficultyConfig.UseDifficulty) << "never requested";
    EXPECT_EQ(PreLoader::EconomyRemoteConfig.RVAtStartMinGameCount, 3);
    Brask::Reset();
    PreLoader::ResetConfigs();
}

// A content folder of two small scenes: the boot scene with the loader under test, and a main
// scene whose one component records what it saw when it woke.
class BootSceneTest : public ::testing::Test {
protected:
    // The member tw is built before this body runs, so the world already exists here. The
    // component types are registered before any scene is loaded, because the scene files name
    // components by type text.
    BootSceneTest() {
        SingletonRegistry::ResetAll();
        PreLoader::ResetConfigs();
        Brask::Reset();
        engine::ui::RegisterUITypes();
        RegisterPlatformTypes();
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("drapa-boot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        engine::Resources::SetContentRoot(dir.string());
        // The position in this list is the scene index: 0 is boot, 1 is main. The listener below
        // and the LoadSceneImmediate(0) calls depend on this order.
        engine::SceneManager::SetBuildScenes({"scenes/boot", "scenes/main"});
        Write("scenes/main.json", R"({"name": "main", "objects": [{"name": "MainMarker"}]})");
        // The listener captures the fixture and must not be called once the fixture is gone. Only
        // index 1 counts, so a report for the boot scene leaves the notes as they are.
        engine::SceneManager::sceneLoaded().Add([this](int index) {
            if (index == 1) {
                mainActiveAtFrame = frame;
                initializedWhenMainWoke = PreLoader::TestInitilaized;
            }
        });
    }
    ~BootSceneTest() override {
        engine::SceneManager::Reset();
        std::filesystem::remove_all(dir);
        PreLoader::ResetConfigs();
        SingletonRegistry::ResetAll();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // scene load reads it. The stream creates no folders; "scenes" must exist already.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
    void StepFrame() {
        // Counted before the step, so a listener called inside Step sees the number of the frame
        // now running.
        ++frame;
        tw.Step();
    }

    std::filesystem::path dir;
    testkit::TestWorld tw;
    int frame = 0;
    // -1 means the main scene has not arrived; the loops below run while it is negative.
    int mainActiveAtFrame = -1;
    bool initializedWhenMainWoke = false;
};

TEST_F(BootSceneTest, PreLoaderWaitsThenHoldsTheMainSceneUntilTheAbTestHasRun) {
    Write("scenes/boot.json", R"({"name": "boot", "objects": [{"name": "PreLoader", "components": [
        {"type": "PreLoader"}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(0));
    PreLoader* loader = engine::FindObjectOfType<PreLoader>();
    ASSERT_NE(loader, nullptr);
    // 0.2 s of game time first: 10 frames of 0.02 s.
    for (int i = 0; i < 9; ++i)
        StepFrame();
    // Nine frames are 0.18 s, still short of the 0.2 s wait, so no load has begun.
    EXPECT_EQ(loader->loadOperation(), nullptr);
    EXPECT_FALSE(PreLoader::TestInitilaized);
    // At most six more frames, 15 in all. If the main scene has not come by then, the frame stays
    // -1 and the assertion below fails.
    for (int i = 0; i < 6 && mainActiveAtFrame < 0; ++i)
        StepFrame();
    ASSERT_GT(mainActiveAtFrame, 0);
    EXPECT_TRUE(initializedWhenMainWoke);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    EXPECT_NE(tw.world().Find("MainMarker"), nullptr);
    // The loader lives on in the main scene with its records.
    EXPECT_EQ(engine::FindObjectOfType<PreLoader>(), loader);
}

TEST_F(BootSceneTest, TheLoadingScreenCountsUpOnePerFrameToHundredBeforeTheMainSceneActivates) {
    // A reference names an object and one of its components: "@Fill:Image" is the Image on the
    // object Fill.
    Write("scenes/boot.json", R"({"name": "boot", "objects": [
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Loading", "components": [{"type": "OrboLoadingScene", "txt": "@Text:Text", "fillImg": "@Fill:Image"}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(0));
    auto* screen = engine::FindObjectOfType<OrboLoadingScene>();
    auto* text = engine::FindObjectOfType<engine::ui::Text>();
    ASSERT_TRUE(screen && text);
    EXPECT_EQ(text->text, "加载中...0%");
    std::vector<int> shown;
    int hundredAt = -1;
    // The limit of 400 frames ends the loop if the main scene never activates; a correct run needs
    // about 100 frames of counting and 25 of waiting.
    while (mainActiveAtFrame < 0 && frame < 400) {
        StepFrame();
        // The screen and text belong to the boot scene, so their pointers are not read after the
        // main scene has come in.
        if (mainActiveAtFrame >= 0) break;
        shown.push_back(screen->currentProgress);
        if (screen->currentProgress == 100 && hundredAt < 0) hundredAt = frame;
        ASSERT_EQ(text->text, "加载中..." + std::to_string(screen->currentProgress) + "%");
    }
    ASSERT_GT(mainActiveAtFrame, 0);
    ASSERT_GT(hundredAt, 0);
    // A difference of 0 passes, since the number stays at 100 during the final wait. Rising from 0
    // by at most 1 per frame, it cannot reach 100 before frame 100.
    for (size_t i = 1; i < shown.size(); ++i)
        ASSERT_LE(shown[i] - shown[i - 1], 1) << "frame " << i;
    // The engine's load jumps straight to 0.9; the screen still shows every step to 100, then
    // waits half a second (25 frames) before letting the main scene in.
    EXPECT_GE(hundredAt, 100);
    // If 100 first shows in frame 100, the main scene may come in frame 125 at the earliest.
    EXPECT_GE(mainActiveAtFrame - hundredAt, 25);
}

}  // namespace
}  // namespace drapa
