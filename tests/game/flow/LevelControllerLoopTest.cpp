// The level loop on the shipped classic set: initialisation builds the level copy, its pieces come
// three at once and then one a frame, "generated" follows, and completion removes the level with
// its drapa and pieces before the next one, chained after it, is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/motion/MotionTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Resources.h"
#include "game/ShippedContent.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/generation/AmountGenerationModifier.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/GenerationTypes.h"
#include "game/generation/LevelGenerationManager.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerServices.h"
#include "game/player/PlayerTypes.h"
#include "platform/PreLoader.h"
#include "testkit/TestWorld.h"

using namespace drapa;
using engine::GameObject;

namespace {

// The shipped levels are played for three rounds, frame by frame, through real managers. The
// fixture first resets the game's static state, then BuildMainScene creates the managers, places
// the classic set and records the level manager's events in one ordered list. Each round steps
// until "Generated" appears, noting the piece count after each frame, then wins and completes the
// level. Completion builds the following level on the spot, so a later round starts with its level
// already there. References taken beforehand show whether the old level, its drapa and its pieces
// are gone.
class LevelControllerLoopTest : public ::testing::Test {
protected:
    LevelControllerLoopTest() { fixtures::UseShippedContent(); }
    // This body runs before the members are destroyed, so singletons, pools and services are
    // dropped while the test world still exists, and none are left for the next test.
    ~LevelControllerLoopTest() override {
        SingletonRegistry::ResetAll();
        SimplePool::Reset();
        PlayerServices::Reset();
    }

    void BuildMainScene() {
        GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
        lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lc = GameObject::Create("LevelController")->AddComponent<LevelController>();
        GameObject* set = engine::Instantiate(engine::Resources::Prefabs().Get("levels/classic"));
        ASSERT_NE(set, nullptr);
        set->SetActive(true);
        // The name is captured by value because the listener outlives this call; capturing it by
        // reference would leave it dangling when the event fires.
        auto add = [this](engine::Event<>& e, std::string name) {
            e.Add([this, name] { events.push_back(name); });
        };
        add(lm->OnLevelInit, "Init");
        add(lm->OnLevelAwake, "Awake");
        add(lm->OnLevelGenerated, "Generated");
        add(lm->OnLevelComplete, "Complete");
    }
    // Gives -1 when there is no level or no chain, which keeps that apart from a chain that has
    // made nothing yet.
    int PieceCount() {
        LevelBehaviour* level = lc->CurrentLevel.Get();
        auto* chain = level ? level->gameObject()->GetComponentInChildren<GenerationManager>() : nullptr;
        return chain ? int(chain->GetGeneratedObjects().size()) : -1;
    }

    testkit::TestWorld tw;
    LevelManager* lm = nullptr;
    LevelController* lc = nullptr;
    std::vector<std::string> events;
};

TEST_F(LevelControllerLoopTest, ThreeLevelsBuildChainAndClearThemselves) {
    BuildMainScene();
    // Far behind any real position, so the first level passes the "further forward" check as well.
    float lastEnd = -1e9f;
    for (int round = 1; round <= 3; ++round) {
        // Later rounds need no step here: CompleteLevel() built their level and the step after it
        // has already run.
        if (round == 1) tw.Step();  // the level manager's first frame initialises level 1
        LevelBehaviour* level = lc->CurrentLevel.Get();
        ASSERT_NE(level, nullptr) << round;
        EXPECT_EQ(lm->Level(), round);
        EXPECT_GT(level->transform()->position().z, lastEnd) << "levels chain forward";
        lastEnd = level->transform()->position().z;
        // These references turn false once their object is destroyed, where a plain pointer kept
        // past completion would dangle.
        engine::Ref<GameObject> levelRef(level->gameObject());
        engine::Ref<DrapaBehaviour> drapaRef(level->Drapa.Get());
        ASSERT_TRUE(drapaRef) << "every level brings its own drapa";

        auto* chain = level->gameObject()->GetComponentInChildren<GenerationManager>();
        ASSERT_NE(chain, nullptr);
        // The pieces, and the finish when the chain ends in one.
        auto* amount = level->gameObject()->GetComponentInChildren<AmountGenerationModifier>();
        // A level with 10 templates and a finish, for example, should end with 11 pieces.
        const int wanted = amount->NumberOfTemplates + (amount->GenerateFinish ? 1 : 0);
        std::vector<int> counts{PieceCount()};
        // Three pieces in the first step and one in each later step take wanted - 2 steps, so this
        // bound leaves some slack and still ends the loop if "Generated" never comes.
        for (int f = 0;
             f < wanted + 2 && std::find(events.begin(), events.end(), "Generated") == events.end(); ++f) {
            tw.Step();
            counts.push_back(PieceCount());
        }
        // Skips the leading counts of -1 or 0, from frames before any piece was made.
        auto firstMade = std::find_if(counts.begin(), counts.end(), [](int c) { return c > 0; });
        ASSERT_NE(firstMade, counts.end());
        EXPECT_EQ(*firstMade, 3) << "three pieces in the first step";
        for (auto it = firstMade + 1; it != counts.end(); ++it)
            EXPECT_LE(*it - *(it - 1), 1) << "then one per frame";
        EXPECT_EQ(PieceCount(), wanted);
        EXPECT_EQ(std::count(events.begin(), events.end(), "Generated"), 1) << round;

        // A copy of the list, taken now because the chain that owns the original goes away with
        // the level.
        std::vector<engine::Ref<GameObject>> pieces = chain->GetGeneratedObjects();
        // Emptied so that the comparison below sees just what completion announces.
        events.clear();
        lm->StartLevel();
        lm->WinLevel();
        lm->CompleteLevel();  // the next level is built at once
        // Both arrive inside the call, with no frame between them; "Awake" of the new level has to
        // wait for the step that follows.
        EXPECT_EQ(events, (std::vector<std::string>{"Complete", "Init"}));
        tw.Step();
        EXPECT_EQ(std::count(events.begin(), events.end(), "Awake"), 1);
        EXPECT_FALSE(levelRef) << "the finished level is gone";
        EXPECT_FALSE(drapaRef) << "and its drapa";
        for (auto& p : pieces)
            EXPECT_FALSE(p) << "and its pieces";
        events.erase(std::remove(events.begin(), events.end(), "Complete"), events.end());
    }
}

}  // namespace
