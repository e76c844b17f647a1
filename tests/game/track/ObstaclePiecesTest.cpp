// Every shipped obstacle piece, played headless through the real loop: a one-piece level built from
// the first classic template, the drapa driven by the level's own physics and steering, until the
// level ends. Each piece must do its part on the way (cut, wear, carry, stop and release the drapa)
// and the level must end, never hang.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "SourceDir.h"
#include "core/SimplePoolContainersManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MaterialFiles.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Resources.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/generation/LevelProvider.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/ObstacleHits.h"
#include "game/track/BreakableGlassballBehaviour.h"
#include "game/track/BreakableWall.h"
#include "game/track/PitBehaviour.h"
#include "game/track/PitStopStart.h"
#include "game/track/ReleaseTriggerBehaviour.h"
#include "game/track/StaticObstacleBehaviour.h"
#include "game/track/TubeBehaviour.h"
#include "testkit/TestWorld.h"
#include "tests/game/ShippedContent.h"

namespace drapa {
namespace {

using engine::GameObject;

// What a run saw, frame by frame.
struct Seen {
    // These add up balls, not hits: one report of three balls cut raises cut by 3.
    int cut = 0, worn = 0;
    int peakBalls = 0, ballsBefore = 0;
    bool wasCarried = false, jumped = false, paused = false;
    // Starts far below the road so the first head sampled replaces it; it keeps this value if no
    // live head was seen.
    float maxHeadY = -1e9f;
};

// The outcome of one Play call. If won and lost are both false, the run hit its frame limit or
// found no drapa to drive.
struct PieceRun {
    bool won = false, lost = false;
    int frames = 0;
    Seen seen;
    // The instantiated level set, not the edited one-piece prefab; it stays null when Play returns
    // early.
    GameObject* level = nullptr;
};

// Each test calls Play and then inspects the track objects, which Play leaves in the world. SetUp
// and TearDown undo each other exactly, so a test may also call them itself to get a fresh world
// between two pieces.
class ObstaclePiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::UseShippedContent();
        engine::LoadMaterialFiles();
        engine::Random::Global().InitState(7);  // the same rolls whatever ran before
        tw_ = std::make_unique<testkit::TestWorld>();
        // The loop is handed the address of a fixture member, so TearDown has to remove it again.
        tw_->loop().AddSystem(&physics_);
        // Layer names in prefabs are looked up in this fixture's own physics server. The lambda
        // captures this, so it must not outlive the fixture.
        engine::Resources::Prefabs().SetLayerResolver(
            [this](std::string_view name) { return physics_.server().GetLayers().NameToLayer(name); });
        GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
        lm_ = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        lc_ = GameObject::Create("LevelController")->AddComponent<LevelController>();
    }
    // The order matters: the resolver and the physics system refer to this fixture and are
    // detached while the loop still exists. Then the world goes, and only after it the singletons
    // and pools its objects may have used.
    void TearDown() override {
        engine::Resources::Prefabs().SetLayerResolver({});
        tw_->loop().RemoveSystem(&physics_);
        tw_.reset();
        SingletonRegistry::ResetAll();
        SimplePool::Reset();
        PlayerServices::Reset();
        PreLoader::ResetConfigs();
    }

    // The first classic template with its piece chain cut down to the gates it opens with and `piece`.
    GameObject* OnePieceLevel(const std::string& piece) {
        // A file that cannot be opened leaves the text empty, and the parse then throws, so the
        // test fails here rather than playing some other level.
        std::ifstream in(std::string(DRAPA_SOURCE_DIR) + "/content/prefabs/levels/level_01.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str());
        for (auto& child : doc["children"]) {
            if (child.value("name", "") != "Pieces") continue;
            for (auto& c : child["components"]) {
                if (c["type"] == "DefaultProvider") {
                    // The braces build a JSON array holding one string, which replaces the whole
                    // list of the template.
                    c["pieces"] = {"prefab:prefabs/pieces/" + piece};
                    // json::array keeps the outer level an array with one object in it; the inner
                    // name and value pairs become that object's members.
                    c["specialPieces"] = nlohmann::json::array(
                        {{{"Template", "prefab:prefabs/track/gates_width_pair"}, {"From", 1}, {"Repeat", 0}}});
                }
                if (c["type"] == "AmountGenerationModifier") c["NumberOfTemplates"] = 2;
            }
        }
        // The edited document goes back through the normal text loader. Name and path both contain
        // the piece, so the bar pieces loaded within one test stay distinct.
        return engine::Resources::Prefabs().LoadFromText(doc.dump(), "one-piece level " + piece,
                                                         "test/one_piece_" + piece);
    }

    // Plays a level made of `piece`, steering for `steerX` (road units) when given.
    PieceRun Play(const std::string& piece, std::optional<float> steerX = {}) {
        // EXPECT is used for the null checks in here because gtest's ASSERT macros return without
        // a value and do not compile in a function that returns a PieceRun.
        GameObject* level = OnePieceLevel(piece);
        EXPECT_NE(level, nullptr);
        GameObject* set = engine::Instantiate(engine::Resources::Prefabs().Get("levels/classic"));
        // The level list is replaced before the set is activated, so the provider holds just this
        // level from then on.
        set->GetComponent<LevelProvider>()->levels = {level};
        set->SetActive(true);
        // The drapa is read from the controller only after these frames, which give the level time
        // to be built.
        tw_->Step(30);
        PieceRun run;
        DrapaBehaviour* d = lc_->CurrentDrapa();
        EXPECT_NE(d, nullptr);
        if (!d) return run;
        ObstacleHits::Reset();
        // The handler writes into the local run by reference, which is why it is cleared again
        // before Play returns. Hits of other kinds are ignored.
        ObstacleHits::onHit = [&run](ObstacleHitKind kind, int balls, const glm::vec3&) {
            if (kind == ObstacleHitKind::Cut) run.seen.cut += balls;
            if (kind == ObstacleHitKind::Worn) run.seen.worn += balls;
        };
        lm_->StartLevel();
        // 50 frames make a second, so the limit of 6000 frames is 120 s. A level that hangs leaves
        // the loop with neither result set, and the tests' win checks fail instead of blocking.
        while (!lm_->IsWon() && !lm_->IsLost() && run.frames < 50 * 120) {
            if (steerX) {
                auto* steering = d->GetComponent<DrapaController>();
                const float dx = *steerX - d->transform()->position().x;
                // Proportional steering, worked out anew each frame: the input is ten times the
                // remaining distance, capped at 14. From x = 0 towards 3.5 it is capped (35
                // becomes 14); at x = 2.9 it has eased to 6.
                steering->OnInputMove({std::clamp(dx * 10.0f, -14.0f, 14.0f), 0.0f});
            }
            tw_->Step();
            ++run.frames;
            const int balls = d->GetBallsCount();
            run.seen.peakBalls = std::max(run.seen.peakBalls, balls);
            run.seen.wasCarried = run.seen.wasCarried || d->IsControlOveriden;
            // Stopping at the finish does not count.
            run.seen.paused = run.seen.paused || (lm_->IsPlaying() && !d->CanMove() && lm_->Progress() < 0.9f);
            for (auto& c : d->LiveColumns())
                if (c && c->Head) {
                    // Sampled once after each step, so a flag raised and lowered within the same
                    // step would be missed.
                    run.seen.jumped = run.seen.jumped || c->Head->shouldPerformJump;
                    run.seen.maxHeadY = std::max(run.seen.maxHeadY, c->Head->transform()->position().y);
                }
        }
        // Must happen before run goes out of scope, since the handler still refers to it.
        ObstacleHits::onHit = {};
        run.won = lm_->IsWon();
        run.lost = lm_->IsLost();
        run.level = set;
        return run;
    }

    template <class T>
    std::vector<T*> All() {
        return engine::World::Current().FindObjectsOfType<T>();
    }

    std::unique_ptr<testkit::TestWorld> tw_;
    engine::PhysicsSystem physics_;
    LevelManager* lm_ = nullptr;
    LevelController* lc_ = nullptr;
};

TEST_F(ObstaclePiecesTest, BarsCutTheColumnsTheyTouch) {
    // Straight down the middle: every bar piece sweeps through it.
    for (const char* piece : {"bars_rotating", "bars_swinging", "bars_sliding"}) {
        SCOPED_TRACE(piece);
        PieceRun run = Play(piece);
        // Either end is accepted, because the bars may take the whole drapa; only a run into the
        // frame limit fails.
        EXPECT_TRUE(run.won || run.lost) << "ended within " << run.frames << " frames";
        EXPECT_GT(run.seen.cut, 0) << "a bar the drapa meets costs balls";
        // Gives the next piece a new world and the same random seed. The last SetUp leaves a live
        // fixture for the TearDown that gtest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ObstaclePiecesTest, BlockRowWearsDownAndTheDrapaGoesOn) {
    PieceRun run = Play("blocks_row");
    EXPECT_GT(run.seen.worn, 0);
    bool someWorn = false;
    // One block with a positive count that has dropped is enough, as the drapa need not touch the
    // whole row.
    for (auto* b : All<StaticObstacleBehaviour>())
        someWorn = someWorn || (b->maxAmount > 0 && b->amount < b->maxAmount);
    EXPECT_TRUE(someWorn);
    EXPECT_TRUE(run.won) << "a block asks for a share of the drapa, never all of it";
}

TEST_F(ObstaclePiecesTest, GlassBallGivesItsBallsBack) {
    PieceRun run = Play("glass_balls");
    int broken = 0;
    for (auto* g : All<BreakableGlassballBehaviour>())
        broken += g->IsAlive ? 0 : 1;
    EXPECT_GE(broken, 1);
    EXPECT_EQ(run.seen.cut, 0);
    EXPECT_TRUE(run.won);
}

TEST_F(ObstaclePiecesTest, WallStopsTheDrapaAndBreaks) {
    PieceRun run = Play("wall_breakable");
    auto walls = All<BreakableWall>();
    ASSERT_EQ(walls.size(), 1u);
    // isUsed shows that contact was made, IsBroken that the drapa won it; checking both tells a
    // missed wall from one that held.
    EXPECT_TRUE(walls[0]->isUsed);
    EXPECT_TRUE(walls[0]->IsBroken()) << "goal " << walls[0]->Goal;
    EXPECT_TRUE(run.seen.paused);
    EXPECT_TRUE(run.won);
}

TEST_F(ObstaclePiecesTest, TubeCarriesTheDrapaThrough) {
    PieceRun run = Play("tube_glass");
    auto tubes = All<TubeBehaviour>();
    ASSERT_EQ(tubes.size(), 1u);
    EXPECT_TRUE(tubes[0]->_isTriggered);
    EXPECT_TRUE(run.seen.wasCarried);
    // The trip must cost nothing, neither through cuts nor through wear.
    EXPECT_EQ(run.seen.cut + run.seen.worn, 0);
    EXPECT_TRUE(run.won);
}

TEST_F(ObstaclePiecesTest, RampThrowsTheHeadsOverTheGap) {
    PieceRun run = Play("jump_ramp");
    EXPECT_TRUE(run.seen.jumped);
    EXPECT_GT(run.seen.maxHeadY, 2.0f);
    EXPECT_TRUE(run.won) << "the gap is cleared";
}

TEST_F(ObstaclePiecesTest, PitFillsClosesAndTheDrapaDrivesOverIt) {
    PieceRun run = Play("pit");
    auto pits = All<PitBehaviour>();
    ASSERT_EQ(pits.size(), 1u);
    // Checked first because with a maximum of 0 the comparison below would hold for an empty pit.
    EXPECT_GT(pits[0]->GetMaxCount(), 0);
    EXPECT_GE(pits[0]->currentCount, pits[0]->GetMaxCount());
    EXPECT_TRUE(pits[0]->IsFinished());
    EXPECT_TRUE(run.seen.paused);
    EXPECT_TRUE(run.won);
}

TEST_F(ObstaclePiecesTest, ReleaseTriggerThrowsBallsOffAndTheDrapaMovesOn) {
    PieceRun run = Play("release_trigger");
    auto triggers = All<ReleaseTriggerBehaviour>();
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_TRUE(triggers[0]->isUsed);
    EXPECT_TRUE(run.seen.paused);
    EXPECT_TRUE(run.won);
}

TEST_F(ObstaclePiecesTest, PitStopLaneIsTakenFromItsPad) {
    // Set before Play so that it already holds while the level is built and played.
    PreLoader::PitStopConfig.UseRV = true;  // no ad service here: the lane plays without one
    // The only run that steers: the input keeps pulling the drapa towards x = 3.5 until the level
    // ends.
    PieceRun run = Play("pit_stop", 3.5f);
    auto stops = All<PitStopStart>();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(stops[0]->isUsed);
    EXPECT_TRUE(run.won);
}

}  // namespace
}  // namespace drapa
