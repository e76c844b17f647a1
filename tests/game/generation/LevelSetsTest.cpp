// The shipped level sets: each cohort's flag (and the priority between two) picks its own set, and
// every set's special levels come at their numbers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ShippedContent.h"
#include "core/SimplePoolContainersManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MaterialFiles.h"
#include "engine/runtime/Application.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/generation/ABTestGenerator.h"
#include "game/generation/ABTestUpdaters.h"
#include "game/generation/DefaultProvider.h"
#include "game/generation/LevelPartPlacerBehaviour.h"
#include "game/generation/LevelGenerationManager.h"
#include "game/generation/LevelProvider.h"
#include "game/generation/LevelSetCohort.h"
#include "game/track/FinishBehaviour.h"
#include "game/track/FinishWithHolesBehaviour.h"
#include "game/track/FinishWithWallBehaviour.h"
#include "game/track/FinishWithWheelBehaviour.h"
#include "platform/PreLoader.h"
#include "testkit/TestWorld.h"

using namespace drapa;
using engine::GameObject;

namespace {

// Each test gets its own fixture: the constructor builds a small scene from the shipped content,
// and the destructor takes back what it changed in process-wide state, so no test sees the flags
// or singletons of the one before.
class LevelSetsTest : public ::testing::Test {
protected:
    LevelSetsTest() {
        // This has to run first: it sets the content root and registers the game's types, and the
        // material files and set prefabs below are loaded on top of that.
        fixtures::UseShippedContent();
        engine::LoadMaterialFiles();  // the sets' road pieces name their materials and layers
        tw.loop().AddSystem(&physics);
        // The resolver turns a layer name from a prefab file into the number this fixture's
        // physics server gives it, so it must be in place before the first set is loaded. It
        // captures this, which ties it to the fixture's lifetime.
        engine::Resources::Prefabs().SetLayerResolver(
            [this](std::string_view name) { return physics.server().GetLayers().NameToLayer(name); });
        GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
        GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        GameObject* abObject = GameObject::Create("ABTest");
        abObject->SetActive(false);  // chosen by hand below, not at creation
        ab = abObject->AddComponent<ABTestGenerator>();
        // Pairs each set file with the address of the generator's field for it, so one loop can
        // load the set and fill in the right field.
        const std::pair<const char*, engine::Ref<LevelGenerationManager>*> files[] = {
            {"levels/classic", &ab->m_classicGenerator},
            {"levels/harder", &ab->m_harderGenerator},
            {"levels/shorter", &ab->m_shorterLevelsGenerator},
            {"levels/vertical", &ab->m_vertivalLevelsGenerator},
            {"levels/bonus", &ab->m_bonusLevelGenerator},
            {"levels/pingpong", &ab->m_pingPongLevelsGenerator},
        };
        for (const auto& [file, field] : files) {
            GameObject* set = engine::Instantiate(engine::Resources::Prefabs().Get(file));
            EXPECT_NE(set, nullptr) << file;
            // A constructor cannot use the ASSERT macros, because they return from the function; a
            // missing set is therefore recorded as a failure and the loop goes on to the next
            // file.
            if (!set) continue;
            *field = set->GetComponent<LevelGenerationManager>();
            sets[file] = set;
        }
    }
    ~LevelSetsTest() override {
        PreLoader::ResetConfigs();
        // Prefabs() is shared beyond this test, so the lambda that points at this fixture has to
        // go before the fixture does.
        engine::Resources::Prefabs().SetLayerResolver({});
        // Members are destroyed in reverse order, physics before tw, so the loop must let go of
        // the system here, while both still exist.
        tw.loop().RemoveSystem(&physics);
        SingletonRegistry::ResetAll();
    }

    testkit::TestWorld tw;
    engine::PhysicsSystem physics;
    ABTestGenerator* ab = nullptr;
    std::map<std::string, GameObject*> sets;
};

// Feeds the generator one flag or two and compares the root name of the set it returns. The last
// row lists pingpong before harder and still expects the harder set, so the order in which flags
// are named must not matter.
TEST_F(LevelSetsTest, EachCohortAndEachPairOfFlagsPicksItsSet) {
    struct Case {
        std::vector<std::string> cohorts;  // flags set together
        std::string set;                   // the set's root name
    };
    const Case cases[] = {
        {{"classic"}, "Classic Levels"},
        {{"harder"}, "Harder Levels"},
        {{"shorter"}, "Shorter Levels"},
        {{"vertical"}, "Vertical Levels"},
        {{"bonus"}, "Bonus Levels"},
        {{"pingpong"}, "Ping-Pong Levels"},
        {{"harder", "bonus"}, "Harder Levels"},
        {{"shorter", "vertical"}, "Shorter Levels"},
        {{"vertical", "pingpong"}, "Vertical Levels"},
        {{"bonus", "pingpong"}, "Bonus Levels"},
        {{"pingpong", "harder"}, "Harder Levels"},
    };
    for (const Case& c : cases) {
        AbTestConfig config;
        // One scratch record serves all names of a case, while config gathers the result.
        AbTestConfig flag;
        for (const std::string& name : c.cohorts) {
            ASSERT_TRUE(SetLevelSetCohort(flag, name)) << name;
            // OR keeps every flag seen so far, whatever the next call does to the scratch record:
            // for harder and bonus, config ends with both HarderLevels and BonusLevel true, which
            // is the conflict the priority has to settle.
            config.HarderLevels |= flag.HarderLevels;
            config.ShorterLevels |= flag.ShorterLevels;
            config.VerticalLevels |= flag.VerticalLevels;
            config.BonusLevel |= flag.BonusLevel;
            config.PingPongLevels |= flag.PingPongLevels;
        }
        LevelGenerationManager* chosen = ab->Choose(config);
        ASSERT_NE(chosen, nullptr);
        // The sets in the scene are instances, and their names carry the suffix of an instantiated
        // prefab, so "Harder Levels" is expected as "Harder Levels(Clone)".
        EXPECT_EQ(chosen->gameObject()->name(), c.set + "(Clone)") << c.cohorts.front();
    }
    AbTestConfig config;
    // The capital H makes the name unknown: the call must report false and also leave the flag as
    // it was.
    EXPECT_FALSE(SetLevelSetCohort(config, "Harder"));  // names are exact
    EXPECT_FALSE(config.HarderLevels);
}

// Asks each set's provider for its levels in rising order and checks the special template by name.
// The template count is a minimum, so a set may grow past eight without breaking the test.
TEST_F(LevelSetsTest, SpecialLevelsComeAtTheirNumbersAndEverySetHasEightTemplates) {
    struct Case {
        const char* file;
        std::vector<int> numbers;  // where the special level plays
        std::string special;       // its template's name
    };
    const Case cases[] = {
        {"levels/harder", {10, 20, 30}, "Hard Gauntlet"},
        {"levels/shorter", {7, 14, 21}, "Short Sprint"},
        {"levels/vertical", {6, 12, 18}, "Vert Tower"},
        {"levels/bonus", {4, 9, 14, 19}, "Bonus Level"},
        {"levels/pingpong", {5, 13, 21}, "Pong Rally"},
    };
    for (const Case& c : cases) {
        // Left inactive: an active second set would lose the singleton's place and be destroyed.
        auto* provider = sets[c.file]->GetComponent<LevelProvider>();
        ASSERT_NE(provider, nullptr) << c.file;
        EXPECT_GE(provider->levels.size(), 8u) << c.file;
        // Called by hand before the first Provide, so the sequence starts from a prepared
        // provider.
        provider->Initialize();
        // Runs one level past the last special number, so the return to ordinary levels is covered
        // too: for the harder set n goes from 1 to 31.
        for (int n = 1; n <= c.numbers.back() + 1; ++n) {
            GameObject* t = provider->Provide(n);
            ASSERT_NE(t, nullptr) << c.file << " level " << n;
            const bool special = std::find(c.numbers.begin(), c.numbers.end(), n) != c.numbers.end();
            // Comparing the two booleans checks both directions. For the harder set, level 10 must
            // be "Hard Gauntlet", and at level 11 the same name would fail the test.
            EXPECT_EQ(t->name() == c.special, special) << c.file << " level " << n << ": " << t->name();
        }
    }
}

// The pieces a level's piece chain can draw from once the template is in the scene.
std::vector<GameObject*> PiecesOf(GameObject* level) {
    // The list keeps the order of the providers and of their pieces, duplicates included, so
    // comparing two such lists also checks where a piece was added.
    std::vector<GameObject*> out;
    for (auto* provider : level->GetComponentsInChildren<DefaultProvider>(true))
        for (const auto& piece : provider->pieces)
            out.push_back(piece.Get());
    return out;
}

// For each template the piece list is first taken with default settings, then again under each
// configuration; the second must be the first with the expected pieces appended at the end and
// nothing else changed.
TEST_F(LevelSetsTest, EachObstacleSwitchFromTheRemoteConfigAddsItsPieceToEveryLevelSet) {
    struct Case {
        const char* config;                // what the remote configuration delivers
        std::vector<std::string> pieces;   // what the piece lists gain, in order
    };
    const Case cases[] = {
        {R"({"AbTestConfig": {"NewObstacles_Tube_GlassBall": true}})",
         {"prefabs/pieces/tube_glass", "prefabs/pieces/glass_balls"}},
        {R"({"AbTestConfig": {"BreakableObstacle": true}})", {"prefabs/pieces/wall_breakable"}},
        {R"({"AbTestConfig": {"SplitObstacle": true}})", {"prefabs/track/split_lane"}},
        {R"({"AbTestConfig": {"ChangeOfRythmInLevels": true}})", {"prefabs/pieces/jump_ramp"}},
        {R"({"PitStopConfig": {"UsePitStop": true}})", {"prefabs/pieces/pit_stop"}},
        {R"({"AbTestConfig": {"SplitObstacle": true}, "PitStopConfig": {"UsePitStop": true}})",
         {"prefabs/track/split_lane", "prefabs/pieces/pit_stop"}},
    };
    // One template of each set; every template carries the updater.
    const char* const templates[] = {"prefabs/levels/level_01",         "prefabs/levels/harder/hard_03",
                                     "prefabs/levels/shorter/short_02", "prefabs/levels/vertical/vert_04",
                                     "prefabs/levels/bonus/bonus_level", "prefabs/levels/pingpong/pong_05"};
    for (const char* file : templates) {
        GameObject* prefab = engine::Resources::Prefabs().Get(file);
        ASSERT_NE(prefab, nullptr) << file;
        // Checked on the prefab itself, so a template without the updater is reported as such and
        // not as a puzzling difference between piece lists.
        ASSERT_FALSE(prefab->GetComponentsInChildren<ABTest_NewObstacles_LevelProviderUpdater>(true).empty()) << file;
        // The previous template's last case leaves SplitObstacle and UsePitStop switched on;
        // without this reset they would slip into the baseline of the next template.
        PreLoader::ResetConfigs();
        GameObject* plain = engine::Instantiate(prefab);
        const std::vector<GameObject*> before = PiecesOf(plain);
        engine::World::Current().DestroyImmediate(plain);
        for (const Case& c : cases) {
            // A configuration only overwrites the fields it names, so each case starts from the
            // defaults. Otherwise the glass tube switch of the first case would still be on in the
            // breakable wall case.
            PreLoader::ResetConfigs();
            ASSERT_TRUE(PreLoader::ApplyRemoteConfig(c.config, "test")) << c.config;
            // The configuration must be applied before this line. No frame is stepped before the
            // check, so the updater has to be done by the time the instance is returned.
            GameObject* level = engine::Instantiate(prefab);
            std::vector<GameObject*> want = before;
            // A piece the content does not have yet is not added (the obstacles bring them).
            for (const std::string& piece : c.pieces)
                if (engine::Resources::Exists(piece + ".json")) want.push_back(engine::Resources::Prefabs().Get(piece));
            // Pieces are compared by pointer, so the level must refer to the very prefab that
            // Prefabs().Get returns. If none of a case's files exist, the list must equal the
            // baseline.
            EXPECT_EQ(PiecesOf(level), want) << file << " with " << c.config;
            engine::World::Current().DestroyImmediate(level);
        }
    }
}

// The finish a whole level ends on once its piece chain is built: the name of the finish component
// found under the level, or what went wrong.
std::string FinishOf(testkit::TestWorld& tw, GameObject* prefab, int levelNumber) {
    // The number is set before the level is created, because the choice of finish can depend on it
    // while the piece chain is being built.
    LevelManager::Instance()->SetLevel(levelNumber);
    GameObject* level = engine::Instantiate(prefab);
    std::string found;
    // The chain is built over several frames, so the search is repeated after each step and ends
    // at the first frame that shows a finish, or after 60.
    for (int frame = 0; frame < 60 && found.empty(); ++frame) {
        tw.Step();
        const std::pair<std::string, bool> kinds[] = {
            {"wall", !level->GetComponentsInChildren<FinishWithWallBehaviour>(true).empty()},
            {"stack", !level->GetComponentsInChildren<FinishBehaviour>(true).empty()},
            {"wheel", !level->GetComponentsInChildren<FinishWithWheelBehaviour>(true).empty()},
            {"holes", !level->GetComponentsInChildren<FinishWithHolesBehaviour>(true).empty()},
        };
        // Kinds present in the same frame are joined, as in "wall+stack", so a level with two
        // different finishes matches no expected name and the failure message shows both.
        for (const auto& [kind, present] : kinds)
            if (present) found += (found.empty() ? "" : "+") + kind;
    }
    engine::World::Current().DestroyImmediate(level);
    tw.Step();
    // The text for a missing finish goes back as the result, so the caller's comparison fails and
    // prints it.
    return found.empty() ? "no finish after 60 frames" : found;
}

// Every row builds its template twice, as level 2 and as level 3, which is enough to tell a finish
// picked by parity from one fixed in the template.
TEST_F(LevelSetsTest, TheAlternativeEndSwitchEndsLevelsOnTheWheelAndTheHoles) {
    const char* const kOn = R"({"AbTestConfig": {"AlternativeLevelEndWheel": true}})";
    // Another cohort's flag is on here while the wheel switch is explicitly off, so these rows
    // show that HarderLevels alone does not bring the alternative ends.
    const char* const kOff = R"({"AbTestConfig": {"AlternativeLevelEndWheel": false, "HarderLevels": true}})";
    struct Case {
        const char* file;
        const char* config;
        std::string even, odd;  // the finish at level 2 and at level 3
    };
    std::vector<Case> cases;
    // The A/B sets' levels take end n mod 2: the wall at even numbers and the stacking at odd ones;
    // in the cohort with the alternative ends the wheel at even numbers and the holes at odd ones.
    for (const char* file : {"prefabs/levels/harder/hard_01", "prefabs/levels/shorter/short_02",
                             "prefabs/levels/vertical/vert_03", "prefabs/levels/bonus/bonus_set_04",
                             "prefabs/levels/pingpong/pong_05"}) {
        cases.push_back({file, "{}", "wall", "stack"});
        cases.push_back({file, kOn, "wheel", "holes"});
        cases.push_back({file, kOff, "wall", "stack"});
    }
    // A classic template keeps its own finish; a stacking one gets the wheel in that cohort, a wall
    // one the holes, and those already on the wheel or the holes stay there.
    cases.push_back({"prefabs/levels/level_01", "{}", "stack", "stack"});
    // Both columns are the same for classic templates: the switch replaces the finish by its kind,
    // not by the level number.
    cases.push_back({"prefabs/levels/level_01", kOn, "wheel", "wheel"});
    cases.push_back({"prefabs/levels/level_02", "{}", "wall", "wall"});
    cases.push_back({"prefabs/levels/level_02", kOn, "holes", "holes"});
    cases.push_back({"prefabs/levels/level_02", kOff, "wall", "wall"});
    cases.push_back({"prefabs/levels/level_03", kOn, "holes", "holes"});
    cases.push_back({"prefabs/levels/level_04", kOn, "wheel", "wheel"});
    for (const Case& c : cases) {
        PreLoader::ResetConfigs();
        ASSERT_TRUE(PreLoader::ApplyRemoteConfig(c.config, "test")) << c.config;
        GameObject* prefab = engine::Resources::Prefabs().Get(c.file);
        ASSERT_NE(prefab, nullptr) << c.file;
        EXPECT_EQ(FinishOf(tw, prefab, 2), c.even) << c.file << " with " << c.config;
        EXPECT_EQ(FinishOf(tw, prefab, 3), c.odd) << c.file << " with " << c.config;
    }
}

// Runs the whole scene once for each platform, with a new controller, sea and bonus water each
// time.
TEST_F(LevelSetsTest, TheSeaSinksToItsDepthAndShowsThePlatformsWaterTheBonusWaterOnlyUnderBonusLevels) {
    for (engine::RuntimePlatform platform : {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android}) {
        // Set before the controller and the water are created, so whatever reads the platform
        // during creation or in the first frame already sees the right one.
        engine::Application::SetPlatform(platform);
        auto* lc = GameObject::Create("LevelController")->AddComponent<LevelController>();
        GameObject* sea = engine::Instantiate(engine::Resources::Prefabs().Get("prefabs/scene/water"));
        GameObject* bonusWater = engine::Instantiate(engine::Resources::Prefabs().Get("prefabs/scene/bonus_water"));
        ASSERT_TRUE(sea && bonusWater);
        // Starts hidden, so the first bonus level below has to switch it on.
        bonusWater->SetActive(false);
        lc->WaterTranform = sea->transform();
        lc->WaterForBonusLevel = bonusWater;
        // The controller's fields are filled before this first frame, and the sea must be at its
        // depth after this single step.
        tw.Step();
        EXPECT_EQ(sea->transform()->position(), glm::vec3(0, -75, 0));
        const bool android = platform == engine::RuntimePlatform::Android;
        EXPECT_EQ(sea->transform()->Find("Android Water")->gameObject()->activeSelf(), android);
        EXPECT_EQ(sea->transform()->Find("Other Water")->gameObject()->activeSelf(), !android);
        // Each level's drapa shows or hides the bonus water as it is built.
        const std::pair<const char*, bool> levels[] = {{"prefabs/levels/bonus/bonus_level", true},
                                                       {"prefabs/levels/bonus/bonus_set_01", false},
                                                       {"prefabs/levels/bonus/bonus_level", true},
                                                       {"prefabs/levels/harder/hard_01", false}};
        // The expected values alternate between shown and hidden, so each level has to change the
        // state the previous one left; a level that did nothing would fail at once.
        for (const auto& [file, bonus] : levels) {
            GameObject* level = engine::Instantiate(engine::Resources::Prefabs().Get(file));
            ASSERT_NE(level, nullptr) << file;
            EXPECT_EQ(bonusWater->activeSelf(), bonus) << file;
            engine::World::Current().DestroyImmediate(level);
        }
        for (GameObject* o : {sea, bonusWater, lc->gameObject()})
            engine::World::Current().DestroyImmediate(o);
        // Clears the registered singletons so that the next platform's controller does not meet
        // the destroyed one.
        SingletonRegistry::ResetAll();
    }
    // The platform is a process-wide setting that the fixture's destructor does not restore, so it
    // is put back here for the tests that follow.
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
}

}  // namespace
