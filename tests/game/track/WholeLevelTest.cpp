// One whole level of the classic set, headless through the real loop: the level manager, the level
// controller and generation build it, physics carries the drapa through its gates to the finish,
// the finish takes the balls and wins, and completion initialises the next level.
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/motion/MotionTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Resources.h"
#include "game/ShippedContent.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/generation/GenerationTypes.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerServices.h"
#include "game/player/PlayerTypes.h"
#include "game/track/FinishBehaviour.h"
#include "game/track/MultiplierBehaviour.h"
#include "game/track/TrackTypes.h"
#include "platform/PreLoader.h"
#include "testkit/TestWorld.h"

namespace drapa {
namespace {

using engine::GameObject;

TEST(WholeLevel, FromTouchToWinAndTheNextLevel) {
    fixtures::UseShippedContent();
    {
        struct PoolReset {
            ~PoolReset() { SimplePool::Reset(); }
        } poolReset;
        testkit::TestWorld tw;
        engine::PhysicsSystem physics;
        tw.loop().AddSystem(&physics);
        // Prefab files name layers; the physics table knows them (as the app installs it).
        engine::Resources::Prefabs().SetLayerResolver(
            [&physics](std::string_view name) { return physics.server().GetLayers().NameToLayer(name); });
        GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
        auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        auto* lc = GameObject::Create("LevelController")->AddComponent<LevelController>();
        // Level 2: the drapa runs straight down the middle, and level 1 ends on walls whose doors
        // only a drapa that steers gets through.
        lm->SetLevel(2);
        GameObject* set = engine::Instantiate(engine::Resources::Prefabs().Get("levels/classic"));
        ASSERT_NE(set, nullptr);
        set->SetActive(true);
        int wins = 0, inits = 0;
        lm->OnLevelWin.Add([&] { ++wins; });
        lm->OnLevelInit.Add([&] { ++inits; });
        tw.Step(30);  // level 1 built, its pieces generated
        ASSERT_NE(lc->CurrentDrapa(), nullptr);
        EXPECT_EQ(lm->Level(), 2);
        const int startBalls = lc->CurrentDrapa()->GetBallsCount();
        lm->StartLevel();  // the first touch
        int frames = 0;
        bool gateActed = false;
        float progress = lm->Progress(), halfwayProgress = -1.0f;
        bool progressMonotonic = true;
        EXPECT_EQ(progress, 0.0f) << "a new level starts empty";
        while (!lm->IsWon() && !lm->IsLost() && frames < 50 * 90) {
            tw.Step();
            ++frames;
            progressMonotonic = progressMonotonic && lm->Progress() >= progress;
            progress = lm->Progress();
            if (frames == 600) halfwayProgress = progress;
            if (!gateActed && lc->CurrentLevel)
                for (auto* g :
                     lc->CurrentLevel->gameObject()->GetComponentsInChildren<MultiplierBehaviour>(true))
                    gateActed = gateActed || g->isUsed;
        }
        EXPECT_TRUE(lm->IsWon()) << "after " << frames << " frames";
        EXPECT_EQ(wins, 1);
        EXPECT_TRUE(gateActed) << "the drapa passed a gate";
        EXPECT_TRUE(progressMonotonic) << "the bar only fills";
        EXPECT_GT(halfwayProgress, 0.1f) << "filling during play";
        EXPECT_LT(halfwayProgress, 0.9f);
        EXPECT_GT(progress, 0.97f) << "full at the finish line";
        EXPECT_GT(startBalls, 0);
        EXPECT_EQ(lc->CurrentDrapa()->ColumnCount(), 0) << "the finish took every ball";
        lm->CompleteLevel();  // the touch after the win
        tw.Step(2);
        EXPECT_EQ(lm->Level(), 3);
        EXPECT_GE(inits, 1);
        ASSERT_NE(lc->CurrentDrapa(), nullptr) << "the next level is initialised with its drapa";
        EXPECT_GT(lc->CurrentDrapa()->GetBallsCount(), 0);
        engine::Resources::Prefabs().SetLayerResolver({});
        tw.loop().RemoveSystem(&physics);
    }
    SingletonRegistry::ResetAll();
    PlayerServices::Reset();
}

}  // namespace
}  // namespace drapa
