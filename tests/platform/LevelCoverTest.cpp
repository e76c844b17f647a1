// The level cover over the shipped classic set: shown from a level's initialisation until its
// pieces are generated, at the first level and at a restart.
#include <gtest/gtest.h>

#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/UITypes.h"
#include "game/ShippedContent.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/player/PlayerServices.h"
#include "platform/LoadingScreenController.h"
#include "platform/PlatformTypes.h"
#include "testkit/TestWorld.h"

namespace drapa {
namespace {

using Duvodudezed::Core::LoadingScreenController;

class LevelCoverTest : public ::testing::Test {
protected:
    LevelCoverTest() {
        fixtures::UseShippedContent();
        engine::ui::RegisterUITypes();
        RegisterPlatformTypes();
        engine::GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
        lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        engine::GameObject* set = engine::Instantiate(engine::Resources::Prefabs().Get("levels/classic"));
        set->SetActive(true);
        engine::GameObject* cover = engine::Instantiate(engine::Resources::Prefabs().Get("prefabs/platform/level_cover"));
        cover->SetActive(true);
        controller = cover->GetComponent<LoadingScreenController>();
        lm->OnLevelGenerated.Add([this] { generatedAt = frame; });
    }
    ~LevelCoverTest() override {
        SingletonRegistry::ResetAll();
        SimplePool::Reset();
        PlayerServices::Reset();
    }
    bool Shown() const { return controller->gameObject()->activeSelf(); }
    // Steps until the level is generated; true if the cover was up on every frame before it.
    bool CoveredUntilGenerated() {
        generatedAt = -1;
        bool covered = true;
        for (int i = 0; i < 60 && generatedAt < 0; ++i) {
            covered = covered && Shown();
            ++frame;
            tw.Step();
        }
        return covered && generatedAt >= 0;
    }

    testkit::TestWorld tw;
    LevelManager* lm = nullptr;
    LoadingScreenController* controller = nullptr;
    int frame = 0;
    int generatedAt = -1;
};

TEST_F(LevelCoverTest, TheCoverHidesEachLevelWhileItsPiecesAreMade) {
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->listening()) << "the level state machine was there at once";
    EXPECT_TRUE(CoveredUntilGenerated());
    EXPECT_FALSE(Shown());
    const size_t listeners = lm->OnLevelInit.Count();
    // A restart: lose, complete, the same level is built again behind the cover.
    lm->StartLevel();
    lm->LoseLevel();
    lm->CompleteLevel();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(CoveredUntilGenerated());
    EXPECT_FALSE(Shown());
    // Showing the cover enables it again; that must not add listeners.
    EXPECT_EQ(lm->OnLevelInit.Count(), listeners);
}

}  // namespace
}  // namespace drapa
