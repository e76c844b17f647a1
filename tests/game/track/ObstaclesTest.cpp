// Obstacles: the counter obstacles' rolls, wear, labels and shattering, the glass ball's give-back,
// the breakable wall against fewer, equal and more balls than its goal, the tube's trip, the jump
// area's half-second rule and the sine slide.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/core/Instantiate.h"
#include "engine/motion/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderAssets.h"
#include "game/player/ObstacleHits.h"
#include "game/track/BreakableGlassballBehaviour.h"
#include "game/track/BreakableWall.h"
#include "game/track/BrokenCubeBehaviour.h"
#include "game/track/Jumper.h"
#include "game/track/MeshCutter.h"
#include "game/track/ObstacleMovers.h"
#include "game/track/StaticObstacleBehaviour.h"
#include "game/track/TubeBehaviour.h"
#include "tests/game/track/TrackFixture.h"

namespace drapa {
namespace {

using engine::GameObject;
// Turns seconds into steps; 50 steps make one second, so a frame is 0.02 s.
constexpr float kFrame = testkit::TestWorld::kFrame;

// Builds obstacles by hand and delivers contacts by calling OnTriggerEnter directly, so a test
// decides which ball touches what and in which frame, without waiting for physics to bring them
// together.
class ObstacleTest : public TrackFixture {
protected:
    // A shattering visual: the intact model and `pieces` kinematic pieces on a line.
    BrokenCubeBehaviour* MakeBrokenCube(GameObject* parent, int pieces) {
        // The intact model is made before the pieces, and GetChildren is called only once all the
        // children are in place.
        GameObject* go = GameObject::Create("Broken", parent->transform());
        GameObject::Create("Whole", go->transform());
        for (int i = 0; i < pieces; ++i) {
            GameObject* p = GameObject::Create("Piece", go->transform());
            // With 11 pieces the line runs from x = -5.5 to 4.5.
            p->transform()->SetLocalPosition({float(i) - float(pieces) / 2.0f, 0, 0});
            // Kinematic bodies with disabled colliders stay where they are put and touch nothing
            // until the shattering changes that.
            p->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            p->AddComponent<engine::BoxCollider>()->SetEnabled(false);
        }
        auto* cube = go->AddComponent<BrokenCubeBehaviour>();
        cube->GetChildren();
        return cube;
    }
    // A block (or glass ball) with its collider on the layer balls wear down.
    template <class T>
    T* MakeCounter(engine::TextLabel** labelOut, int pieces = 11) {
        GameObject* go = GameObject::Create("Obstacle");
        // Kept inactive while the label, collider and visual are wired up, so activation at the
        // end finds the fields filled in.
        go->SetActive(false);
        go->SetLayer(PlayerLayers::Layer("DestructibleObstacle"));
        auto* box = go->AddComponent<engine::BoxCollider>();
        *labelOut = GameObject::Create("Text", go->transform())->AddComponent<engine::TextLabel>();
        T* o = go->AddComponent<T>();
        o->AmountText = *labelOut;
        // The two obstacle types name their fields differently, and one holds a single collider
        // where the other holds a list. The branch has to be chosen at compile time, as the other
        // one would not compile.
        if constexpr (std::is_same_v<T, StaticObstacleBehaviour>) {
            o->collider = box;
            o->BrokenCube = MakeBrokenCube(go, pieces);
        } else {
            o->colliders.emplace_back(box);
            o->BrokenGlassBall = MakeBrokenCube(go, pieces);
        }
        go->SetActive(true);
        return o;
    }
    // Returns the first ball of the first column that still has one, or null when the drapa is
    // empty. The tests use the result unchecked, so they must leave at least one ball. It is asked
    // again for each contact because the last ball used may be gone.
    static BallBehaviour* FrontBall(DrapaBehaviour* d) {
        for (auto& c : d->LiveColumns())
            if (c->BallCount() > 0) return c->BallAt(0);
        return nullptr;
    }
};

TEST_F(ObstacleTest, BlockRollsInRangeWearsOneBallPerContactAndShatters) {
    DrapaBehaviour* d = MakeLevel(4, 5);  // 20 balls
    engine::TextLabel* label = nullptr;
    auto* block = MakeCounter<StaticObstacleBehaviour>(&label);
    EXPECT_FALSE(label->gameObject()->activeSelf()) << "hidden until the notice";
    // The roll is random, so it is repeated to sample the range; with 20 balls the bounds are 6
    // and 14.
    for (int k = 0; k < 200; ++k) {
        block->OnSnakeIsClose();
        EXPECT_GE(block->maxAmount, 6);   // 0.3 x 20
        EXPECT_LE(block->maxAmount, 14);  // 0.7 x 20
        EXPECT_EQ(block->amount, block->maxAmount);
    }
    EXPECT_TRUE(label->gameObject()->activeSelf());

    // Rolled to 6: each touching ball costs one ball and one count.
    block->maxAmount = block->amount = 6;
    block->UpdateText();
    EXPECT_EQ(label->text, "-6");
    BrokenCubeBehaviour* cube = block->BrokenCube.Get();
    ObstacleHits::Reset();
    for (int i = 0; i < 3; ++i) {
        // The ball receives the contact and the block is passed as the thing it ran into. The step
        // after it lets the frame finish before the next front ball is picked.
        FrontBall(d)->OnTriggerEnter(block->gameObject());
        test_.Step();
    }
    EXPECT_EQ(d->GetBallsCount(), 17);
    EXPECT_EQ(label->text, "-3");
    // Three of the six counts are used up, so progress is 3 / 6. Of the eleven pieces, index 5 is
    // then the middle one.
    EXPECT_FLOAT_EQ(cube->Progress, 0.5f);
    EXPECT_EQ(cube->currentIndex, 5) << "pieces 0 ... 5: two per ball";
    EXPECT_FALSE(cube->unbrokenCube->activeSelf());
    for (int i = 0; i < 3; ++i) {
        FrontBall(d)->OnTriggerEnter(block->gameObject());
        test_.Step();
    }
    EXPECT_EQ(label->text, "-0");
    EXPECT_FALSE(block->IsAlive);
    EXPECT_FALSE(block->collider->enabled()) << "the seventh ball passes";
    EXPECT_FALSE(label->gameObject()->activeSelf());
    // Progress is 1 now, and index 10 is the last of the eleven pieces.
    EXPECT_EQ(cube->currentIndex, 10);
    EXPECT_EQ(d->GetBallsCount(), 14);
    // Six contacts report one ball each, matching the drop from 20 balls to 14.
    EXPECT_EQ(ObstacleHits::total, 6);
}

TEST_F(ObstacleTest, BlockRollScalesWithDifficultyAndAtLeastOne) {
    DrapaBehaviour* d = MakeLevel(1, 2);  // 2 balls: 0.3 x 2 truncates to 0
    engine::TextLabel* label = nullptr;
    auto* block = MakeCounter<StaticObstacleBehaviour>(&label);
    // Equal bounds take the chance out of the roll: 2 balls x 0.3 is 0.6, which becomes 0 as a
    // whole number.
    block->minSnakeAmount = block->maxSnakeAmount = 0.3f;
    block->OnSnakeIsClose();
    EXPECT_EQ(block->maxAmount, 0);
    PreLoader::DifficultyConfig.UseDifficulty = true;
    block->OnSnakeIsClose();
    EXPECT_EQ(block->maxAmount, 1) << "scaled rolls never ask for nothing";
    // A block rolled to 0 gives way to its first ball and shows itself fully shattered.
    PreLoader::DifficultyConfig.UseDifficulty = false;
    block->OnSnakeIsClose();
    FrontBall(d)->OnTriggerEnter(block->gameObject());
    EXPECT_FALSE(block->collider->enabled());
    // With a maximum of 0 a plain share of wear would be 0 / 0, so this pins the result to a
    // finite, complete progress.
    EXPECT_FLOAT_EQ(block->BrokenCube->Progress, 1.0f);
}

TEST_F(ObstacleTest, GlassBallAbsorbsItsCountThenGivesEveryBallBack) {
    DrapaBehaviour* d = MakeLevel(4, 5);
    engine::TextLabel* label = nullptr;
    auto* glass = MakeCounter<BreakableGlassballBehaviour>(&label);
    GameObject* inside = GameObject::Create("Inside", glass->transform());
    GameObject* boom = GameObject::Create("Explosion", glass->transform());
    boom->SetActive(false);
    glass->inside = inside;
    glass->explosion = boom;
    glass->OnSnakeIsClose();
    // A fixed count of 8 out of 20 balls leaves 12 on the drapa when the glass breaks.
    glass->maxAmount = glass->amount = 8;
    glass->UpdateText();
    // The glass ball shows its count without the minus sign that a block puts before its own.
    EXPECT_EQ(label->text, "8");
    ObstacleHits::Reset();
    for (int i = 0; i < 8; ++i) {
        // Checked before each of the eight contacts, so breaking even one ball early fails the
        // test.
        EXPECT_TRUE(glass->IsAlive);
        FrontBall(d)->OnTriggerEnter(glass->gameObject());
        test_.Step();
    }
    EXPECT_FALSE(glass->IsAlive);
    EXPECT_FALSE(glass->colliders[0]->enabled());
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_FLOAT_EQ(glass->BrokenGlassBall->Progress, 1.0f);
    // The given-back balls get a few frames to rejoin before they are counted.
    test_.Step(5);
    EXPECT_EQ(d->GetBallsCount(), 20) << "12 left + 8 given back";
    // Absorbed balls are returned, so none of them may be reported as a hit.
    EXPECT_EQ(ObstacleHits::total, 0);
}

// Adds a wall whose bend depends only on the balls and the goal, so that depth and duration can be
// worked out beforehand.
class WallTest : public ObstacleTest {
protected:
    BreakableWall* MakeWall() {
        piece_ = test_.world().CreateTemplate("Piece");
        piece_->AddComponent<engine::BoxCollider>();
        GameObject* go = GameObject::Create("Wall");
        go->SetActive(false);
        auto* wall = go->AddComponent<BreakableWall>();
        wall->_BreakableTemplate = piece_;
        // A constant curve yields 1 wherever it is evaluated, so it does not scale the bend and
        // one piece can be compared with a plain depth.
        wall->_BreakCurve = engine::AnimationCurve::Constant(1.0f);
        wall->AmountText = GameObject::Create("Text", go->transform())->AddComponent<engine::TextLabel>();
        wall->_explosionParticle = GameObject::Create("Boom", go->transform());
        wall->_explosionParticle->SetActive(false);
        go->SetActive(true);
        // The tests read the wall's pieces right after this call, so the wall gets a frame to set
        // itself up first.
        test_.Step();
        return wall;
    }
    GameObject* piece_ = nullptr;
};

TEST_F(WallTest, PiecesSpanTheRoadAndTheGoalIsAShareOfTheBalls) {
    MakeLevel(4, 10);
    BreakableWall* wall = MakeWall();
    // 43 pieces leave 42 gaps over the 21 units from -10 to 11, an average of 0.5 per gap.
    ASSERT_EQ(wall->_BreakablePieces.size(), 43u);
    EXPECT_FLOAT_EQ(wall->_BreakablePieces.front()->transform()->localPosition().x, -10.0f);
    EXPECT_FLOAT_EQ(wall->_BreakablePieces.back()->transform()->localPosition().x, 11.0f);
    EXPECT_EQ(wall->AmountText->text, "");
    // Of 40 balls, the bounds 20 and 36 are shares of 0.5 and 0.9. The label is blank until the
    // first notice and must show the new goal after each roll.
    for (int k = 0; k < 100; ++k) {
        wall->OnSnakeIsClose();
        EXPECT_GE(wall->Goal, 20);
        EXPECT_LE(wall->Goal, 36);
        EXPECT_EQ(wall->AmountText->text, std::to_string(wall->Goal));
    }
    EXPECT_EQ(wall->NumberOfColumns, 4);
}

// Plays an equal, a larger and a smaller drapa against the same goal, and clears the world between
// cases because they share one fixture.
TEST_F(WallTest, BreaksOnlyWithMoreBallsThanItsGoal) {
    struct Case {
        int width, length, goal;
        bool breaks;
        int bendFrames;  // frames of bending before the routine ends
    };
    // 20 against 20 bends fully; 21 breaks after 115 frames (step 1.05 / 120); 10 bends half as deep.
    for (Case c : {Case{4, 5, 20, false, 120}, Case{3, 7, 20, true, 115}, Case{2, 5, 20, false, 120}}) {
        // Singletons registered by the previous case have to go before a new level is made.
        SingletonRegistry::ResetAll();
        DrapaBehaviour* d = MakeLevel(c.width, c.length);
        const int balls = d->GetBallsCount();
        BreakableWall* wall = MakeWall();
        // Set directly, without the notice that would roll a random goal.
        wall->Goal = c.goal;
        wall->OnTriggerEnter(Center());
        EXPECT_TRUE(wall->isUsed);
        EXPECT_FALSE(d->CanMove());
        // Throwing can empty the drapa for a while, and that must not count as a loss.
        EXPECT_FALSE(d->canLoseWhenBallsEnd);
        wall->OnTriggerEnter(Center());  // a second contact changes nothing
        int frames = 0;
        // Gravity has a z part while the wall is bending, so its return to 0 marks the end for a
        // wall that holds. It must be set during the contact itself, or the loop would not run at
        // all. The 200 frame cap stops a routine that does not end.
        while (!wall->IsBroken() && frames < 200 && engine::Physics::gravity().z != 0.0f) {
            test_.Step();
            ++frames;
        }
        // The depth is capped at 1: 20 / 20 and 21 / 20 both give 1, 10 / 20 gives 0.5.
        const float expectDepth = std::min(1.0f, float(balls) / float(c.goal));
        if (c.breaks) {
            EXPECT_TRUE(wall->IsBroken());
            // With 1.05 / 120 per frame, 114 frames reach 0.9975 and 115 reach 1.00625, the first
            // value above 1.
            EXPECT_NEAR(frames, c.bendFrames, 2);
            test_.Step(2);
            EXPECT_TRUE(wall->_BreakablePieces.empty());
            EXPECT_TRUE(wall->_explosionParticle->activeSelf());
            EXPECT_FALSE(wall->AmountText->gameObject()->activeSelf()) << "a broken wall shows no count";
            test_.Step(20);
            EXPECT_TRUE(d->CanMove()) << "moving again";
            EXPECT_EQ(d->GetBallsCount(), balls) << "every thrown ball is back";
            EXPECT_TRUE(lm_->IsPlaying());
        } else {
            EXPECT_FALSE(wall->IsBroken());
            EXPECT_NEAR(frames, c.bendFrames, 2) << "the bend always takes 120 frames to its depth";
            ASSERT_EQ(wall->_BreakablePieces.size(), 43u);
            EXPECT_TRUE(wall->AmountText->gameObject()->activeSelf());
            // The full bend is 10 units, so this piece ends near z = 10 for 20 balls and near 5
            // for 10 balls.
            EXPECT_NEAR(wall->_BreakablePieces[5]->transform()->localPosition().z, 10.0f * expectDepth, 0.15f);
            // The label counts down with the depth: 20 balls bring it to 0, yet the wall stands;
            // 10 balls leave 10.
            EXPECT_EQ(wall->AmountText->text, std::to_string(std::max(0, c.goal - int(expectDepth * c.goal))));
            // The delay in seconds becomes frames, with five more as a margin.
            test_.Step(int(wall->LoseDelay / kFrame) + 5);
            EXPECT_TRUE(lm_->IsLost()) << "a standing wall ends the level";
        }
        // Gravity is global, so it has to be back to normal whether the wall broke or held.
        EXPECT_EQ(engine::Physics::gravity(), glm::vec3(0, -50, 0));
        // Removal takes effect with the step at the end; without it the next case would start with
        // this case's objects around.
        engine::Destroy(level_);
        engine::Destroy(lm_->gameObject());
        engine::Destroy(lc_->gameObject());
        engine::Destroy(wall->gameObject());
        test_.Step();
    }
}

TEST_F(WallTest, ALongDrapaStillThrowingWhenTheWallBreaksGetsEveryBallBack) {
    // 2 columns of 60 against a goal of 20: the wall gives way after 20 frames, the throw takes 60.
    DrapaBehaviour* d = MakeLevel(2, 60);
    BreakableWall* wall = MakeWall();
    // 120 balls / 20 is 6, and 6 / 120 per frame reaches 1 in about 20 frames, well before the 60
    // rows are thrown.
    wall->Goal = 20;
    wall->OnTriggerEnter(Center());
    int frames = 0;
    // Waits for both conditions, as the wall breaks long before the drapa may move again.
    while (!(wall->IsBroken() && d->CanMove()) && frames < 600) {
        test_.Step();
        ++frames;
    }
    EXPECT_TRUE(wall->IsBroken());
    EXPECT_TRUE(d->CanMove()) << "moving again after " << frames << " frames";
    test_.Step(120);
    EXPECT_EQ(d->GetBallsCount(), 120) << "every thrown ball is back";
    EXPECT_EQ(d->ColumnCount(), 2);
    EXPECT_TRUE(lm_->IsPlaying());
}

TEST_F(ObstacleTest, TubeCarriesTheDrapaToItsEndAndGivesItBack) {
    DrapaBehaviour* d = MakeLevel(3, 4);
    d->drapaController->Speed = 15.0f;
    GameObject* go = GameObject::Create("Tube");
    go->SetLayer(PlayerLayers::Layer("GlassTube"));
    auto* entry = go->AddComponent<engine::BoxCollider>();
    entry->SetIsTrigger(true);
    auto* tube = go->AddComponent<TubeBehaviour>();
    auto* path = GameObject::Create("Path", go->transform())->AddComponent<engine::SplinePath>();
    path->SetPoints({{0, 1, 5}, {0, 1, 35}, {0, 1, 65}}, false);
    tube->travelSpline = path;
    // The path is 60 units long, from z = 5 to 65. At speed 15 the trip takes 2 s, so the drapa
    // travels at twice its own speed.
    EXPECT_NEAR(tube->TravelDuration(60.0f, 15.0f), 2.0f, 1e-5f);
    const int balls = d->GetBallsCount();
    // Remembers the column objects in their order, so the end of the test can tell the same
    // columns from rebuilt or reordered ones.
    std::vector<ColumnBehaviour*> order;
    for (auto& c : d->LiveColumns())
        order.push_back(c.Get());
    FrontBall(d)->OnTriggerEnter(go);
    EXPECT_FALSE(entry->enabled()) << "later balls do not start a second trip";
    test_.Step();
    EXPECT_TRUE(d->IsControlOveriden);
    EXPECT_FLOAT_EQ(d->SnakeRadius, TubeBehaviour::kBunchedRadius);
    for (auto& c : d->LiveColumns())
        EXPECT_TRUE(c->Head->isKinematic);
    // Starts at 1 because one step of the trip has already run above.
    int frames = 1;
    while (tube->IsTravelling() && frames < 500) {
        test_.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 2.0f, 0.1f);
    EXPECT_FALSE(d->IsControlOveriden);
    // The bunched radius applies only during the trip; the earlier value has to return.
    EXPECT_FLOAT_EQ(d->SnakeRadius, 1.4f);
    EXPECT_NEAR(d->drapaController->transform()->position().z, 65.0f, 0.5f) << "out at the end";
    for (auto& c : d->LiveColumns())
        EXPECT_FALSE(c->Head->isKinematic);
    test_.Step(30);
    EXPECT_EQ(d->GetBallsCount(), balls) << "none lost";
    ASSERT_EQ(d->LiveColumns().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(d->LiveColumns()[i].Get(), order[i]);
        if (i > 0) {
            // Strictly rising x also rules out two columns left on top of each other by the
            // bunching.
            EXPECT_LT(order[i - 1]->transform()->position().x, order[i]->transform()->position().x)
                << "the columns leave side by side, in order";
        }
    }
}

TEST_F(ObstacleTest, JumpAreaGivesItsValuesAtMostOnceEveryHalfSecond) {
    DrapaBehaviour* d = MakeLevel(1, 3);
    // Without this call the head's contact would have no jump area handling set up by the test.
    Jumper::InstallJumpAreas();
    GameObject* area = GameObject::Create("Ramp");
    area->SetLayer(PlayerLayers::Layer("JumpArea"));
    auto* jumper = area->AddComponent<Jumper>();
    jumper->m_jumpSpeed = 40.0f;
    jumper->m_gravity = {0, -30, 0};
    HeadBehaviour* head = d->LiveColumns()[0]->Head.Get();
    struct Step {
        float wait;
        bool jumps;
    };
    // The tries come at 0, 0.2, 0.4 and 0.6 s. Only the last is more than half a second after the
    // first jump, which also shows that a refused try does not restart the wait.
    for (Step s : {Step{0.0f, true}, Step{0.2f, false}, Step{0.2f, false}, Step{0.2f, true}}) {
        // Adding a half rounds to the nearest frame: 0.2 / 0.02 may come out just under 10 and
        // would otherwise be cut to 9.
        test_.Step(int(s.wait / kFrame + 0.5f));
        // The traces of an earlier jump are wiped before each contact, so what is read afterwards
        // comes from this contact alone.
        head->shouldPerformJump = false;
        head->TakeOffSpeed = 0.0f;
        engine::Physics::SetGravity({0, -50, 0});
        head->OnTriggerEnter(area);
        EXPECT_EQ(head->shouldPerformJump, s.jumps);
        EXPECT_FLOAT_EQ(head->TakeOffSpeed, s.jumps ? 40.0f : 0.0f);
        EXPECT_EQ(engine::Physics::gravity().y, s.jumps ? -30.0f : -50.0f);
    }
    // The last try changed the global gravity, so it is put back.
    engine::Physics::SetGravity({0, -50, 0});
}

TEST_F(ObstacleTest, MoversFollowTheirRates) {
    GameObject* go = GameObject::Create("Slider");
    auto* sine = go->AddComponent<MoveSinus>();
    // A quarter turn of phase per second: the sine is 1 after 1 s and -1 after 3 s, which gives x
    // = 4 and then x = -4.
    sine->speed = std::numbers::pi_v<float> / 2.0f;
    sine->minPosition = {-4, 0, 0};
    sine->maxPosition = {4, 0, 0};
    test_.Step(50);  // 1 s
    EXPECT_NEAR(go->transform()->localPosition().x, 4.0f, 1e-3f) << "the maximum 1 s after phase 0";
    test_.Step(100);
    EXPECT_NEAR(go->transform()->localPosition().x, -4.0f, 1e-3f);

    GameObject* spin = GameObject::Create("Spinner");
    auto* r = spin->AddComponent<RotatableObjectBehaviour>();
    r->speed = 90.0f;
    auto* around = GameObject::Create("Swing")->AddComponent<RotateAroundBehaviour>();
    around->Speed = 45.0f;
    test_.Step(50);
    const glm::vec3 up = spin->transform()->up();
    // Turning up by 90 degrees about the forward axis carries it to negative x, so the sign checks
    // the direction of the spin too.
    EXPECT_NEAR(up.x, -1.0f, 0.05f) << "a quarter turn about the forward axis";
    // This compares the size of the turn only; the axis does not enter into it.
    EXPECT_NEAR(glm::degrees(glm::angle(around->transform()->localRotation())), 45.0f, 1.0f);
}

TEST_F(ObstacleTest, MeshCutterSplitsAVictimOnceIntoTwoFlyingHalves) {
    GameObject* cutterGo = GameObject::Create("Cutter");
    auto* cutter = cutterGo->AddComponent<MeshCutter>();
    cutter->layerMask = engine::LayerMask::GetMask({"Obstacle"});
    GameObject* victim = GameObject::Create("Crate");
    victim->SetLayer(PlayerLayers::Layer("Obstacle"));
    // The cube reaches 0.5 to each side, so at x = 0.2 the cutter's plane lies off its middle and
    // the two halves differ in size, which shows which half went where.
    victim->transform()->SetPosition({0.2f, 0, 0});
    victim->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshLibrary::Find("Cube");
    victim->AddComponent<engine::BoxCollider>();
    GameObject* bystander = GameObject::Create("Bystander");  // not on the cutter's layers
    bystander->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshLibrary::Find("Cube");
    cutter->OnTriggerEnter(bystander);
    // A cut half gets a rigidbody, so its absence means the cutter left this object alone.
    EXPECT_EQ(bystander->GetComponent<engine::Rigidbody>(), nullptr);

    cutter->OnTriggerEnter(victim);
    GameObject* other = nullptr;
    for (auto* f : engine::World::Current().FindObjectsOfType<engine::MeshFilter>())
        if (f->gameObject()->name() == "Crate (cut)") other = f->gameObject();
    ASSERT_NE(other, nullptr);
    // The plane runs through the cutter (x = 0), across the crate that reaches from -0.3 to 0.7.
    float victimMinX = 1e9f, victimMaxX = -1e9f, otherMinX = 1e9f, otherMaxX = -1e9f;
    // Mesh positions are local to the crate, so the plane at world x = 0 appears at 0 - 0.2 =
    // -0.2.
    for (const glm::vec3& p : victim->GetComponent<engine::MeshFilter>()->sharedMesh->positions)
        victimMinX = std::min(victimMinX, p.x), victimMaxX = std::max(victimMaxX, p.x);
    for (const glm::vec3& p : other->GetComponent<engine::MeshFilter>()->sharedMesh->positions)
        otherMinX = std::min(otherMinX, p.x), otherMaxX = std::max(otherMaxX, p.x);
    EXPECT_NEAR(victimMinX, -0.2f, 1e-4f) << "the victim keeps the half on the cutter's right";
    EXPECT_NEAR(victimMaxX, 0.5f, 1e-4f);
    EXPECT_NEAR(otherMinX, -0.5f, 1e-4f);
    EXPECT_NEAR(otherMaxX, -0.2f, 1e-4f);
    EXPECT_EQ(other->layer(), victim->layer());
    for (GameObject* half : {victim, other}) {
        auto* rb = half->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_NE(half->GetComponent<engine::MeshCollider>(), nullptr);
    }
    test_.Step();
    EXPECT_EQ(victim->GetComponent<engine::BoxCollider>(), nullptr) << "the old collider goes";

    // The halves' new colliders enter the cutter again, maybe tumbled back across its plane: a half is
    // not cut a second time.
    victim->transform()->SetPosition({-0.1f, 0, 0});
    cutter->OnTriggerEnter(victim);
    cutter->OnTriggerEnter(other);
    // Counts names that begin with "Crate", which takes in the victim, its other half and the
    // products of any further cut that keep the prefix.
    int halves = 0;
    for (auto* f : engine::World::Current().FindObjectsOfType<engine::MeshFilter>())
        halves += f->gameObject()->name().rfind("Crate", 0) == 0 ? 1 : 0;
    EXPECT_EQ(halves, 2);
}

}  // namespace
}  // namespace drapa
