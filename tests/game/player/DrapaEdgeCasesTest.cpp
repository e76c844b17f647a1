// Tests of the drapa's edge cases: the merge hold after a column leaves, the camera with no columns,
// contacts while invincible, the bonus-level finish, one collision sound per pair of balls, and the
// dispersed release force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/VirtualCamera.h"
#include "engine/runtime/Random.h"
#include "game/player/DrapaCameraController.h"
#include "game/player/DrapaCounterBehaviour.h"
#include "tests/game/player/DrapaFixture.h"

namespace drapa {
namespace {

// Adds no state of its own. SetUp runs once per test, not once per case, so the tests that loop
// over level setups destroy the level and reset the singletons themselves at the end of each pass.
class DrapaEdgeTest : public DrapaFixture {};

TEST_F(DrapaEdgeTest, ColumnsKeepTheirSlotsForFourTenthsAfterARemovalThenCloseRanks) {
    MakeLevelManager(true);
    DrapaBehaviour* d = MakeDrapa(3, 2);
    test_.Step();
    // Both pointers are taken before the removal, because indexes shift: the right column moves
    // from index 2 to 1 once the middle one is gone.
    ColumnBehaviour* left = d->ColumnAt(0);
    ColumnBehaviour* right = d->ColumnAt(2);
    // Slots are 1.4 apart and centred on the drapa, so three columns stand at -1.4, 0 and 1.4, and
    // two at -0.7 and 0.7.
    ASSERT_NEAR(left->targetLocalPosition.x, -1.4f, 1e-4f);
    ASSERT_NEAR(right->targetLocalPosition.x, 1.4f, 1e-4f);
    d->ColumnAt(1)->RemoveBalls(2);  // the middle column ends with its last ball
    ASSERT_EQ(d->ColumnCount(), 2);
    // The two checks sit on either side of the 0.4 s hold, at 19 x 0.02 = 0.38 and 22 x 0.02 =
    // 0.44, so rounding in the summed time cannot decide the result.
    test_.Step(19, 0.02f);  // 0.38 s
    EXPECT_NEAR(left->targetLocalPosition.x, -1.4f, 1e-4f) << "held";
    EXPECT_NEAR(right->targetLocalPosition.x, 1.4f, 1e-4f) << "held";
    test_.Step(3, 0.02f);  // 0.44 s
    EXPECT_NEAR(left->targetLocalPosition.x, -0.7f, 1e-4f) << "closed ranks";
    EXPECT_NEAR(right->targetLocalPosition.x, 0.7f, 1e-4f) << "closed ranks";
}

TEST_F(DrapaEdgeTest, CameraKeepsItsPlaceWithoutColumnsAndFollowsWithThem) {
    // A width of 0 gives a drapa without columns, and so without an average position to follow.
    struct Case {
        int width;
        bool follows;
    };
    for (Case c : {Case{0, false}, Case{2, true}}) {
        MakeLevelManager(true);
        DrapaBehaviour* d = MakeDrapa(c.width, 3);
        test_.Step();
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        rig->SetActive(false);
        engine::GameObject* follow = engine::GameObject::Create("Follow", rig->transform());
        // Starts away from the origin, so that both staying put and following give a result that
        // can be told apart from a default position.
        follow->transform()->SetPosition({3, 4, 5});
        auto* vcam = follow->AddComponent<engine::VirtualCamera>();
        vcam->fieldOfView = 40.0f;
        auto* cam = rig->AddComponent<DrapaCameraController>();
        cam->VirtualCamera = vcam;
        cam->CameraParent = follow->transform();
        cam->Drapa = d;
        // Closing half of the gap per step, ten steps shrink the 20 degrees from 40 to 60 to 20 /
        // 1024, about 0.02, well inside the tolerance of 0.1.
        cam->FOVLerp = 0.5f;
        cam->XLerp = 0.5f;
        rig->SetActive(true);
        test_.Step(10);
        const glm::vec3 p = follow->transform()->position();
        if (c.follows) {
            // The average is an optional value and may be dereferenced only in the case with
            // columns; the other branch checks that it is empty.
            const glm::vec3 a = *d->GetAvaragePosition();
            // The distance along the road is held to 0.001 although the drapa keeps running, while
            // x, which eases in, gets ten times that slack.
            EXPECT_NEAR(p.z, a.z - 15.0f, 1e-3f);
            EXPECT_LT(std::fabs(p.x - a.x), 0.01f);
        } else {
            EXPECT_FALSE(d->GetAvaragePosition().has_value());
            EXPECT_EQ(p, glm::vec3(3, 4, 5)) << "no columns: the camera stays";
        }
        EXPECT_NEAR(vcam->fieldOfView, 60.0f, 0.1f) << "the field of view eases in either case";
        engine::Destroy(rig);
        engine::Destroy(level_);
        test_.Step();
        SingletonRegistry::ResetAll();
    }
}

// Stands in for a breakable wall: counts the balls that died on it.
class BallDieProbe : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "BallDieProbe";
    // Starts at 0 in each case, because every case builds a new wall with its own probe.
    int died = 0;
    void OnBallDie() { ++died; }
    // Binds the message name to the method, which lets the ball's contact code reach the probe
    // without knowing its type.
    static void Reflect(engine::TypeBuilder<BallDieProbe>& b) {
        b.Message("OnBallDie", &BallDieProbe::OnBallDie);
    }
};

TEST_F(DrapaEdgeTest, InvincibleBallsSurviveObstaclesButBreakableWallsStillCount) {
    struct Case {
        const char* layer;
        bool invincible;
        bool destroyed;
        bool cutsBehind;
        int told;
    };
    // Invincibility spares the ball on all three layers. Plain and moving obstacles also condemn
    // the balls behind the one hit, while a destructible one takes just that ball and is told of
    // the contact either way.
    const Case cases[] = {
        {"Obstacle", false, true, true, 0},
        {"Obstacle", true, false, false, 0},
        {"Moving Obstacle", false, true, true, 0},
        {"Moving Obstacle", true, false, false, 0},
        {"DestructibleObstacle", false, true, false, 1},
        {"DestructibleObstacle", true, false, false, 1},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.layer) + (c.invincible ? " invincible" : "");
        LevelManager* lm = MakeLevelManager(true);
        lm->Invincible = c.invincible;
        DrapaBehaviour* d = MakeDrapa(1, 4);
        test_.Step();
        ColumnBehaviour* col = d->ColumnAt(0);
        // Balls 1 and 3 of four are held by pointer, since the indexes behind the hit ball change
        // when it leaves the column.
        BallBehaviour* hit = col->BallAt(1);
        BallBehaviour* behind = col->BallAt(3);
        // The wall's collider is a child of the object that handles the message.
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        auto* probe = wall->AddComponent<BallDieProbe>();
        engine::GameObject* part = engine::GameObject::Create("Part", wall->transform());
        part->SetLayer(PlayerLayers::Layer(c.layer));
        // The contact is called directly, with no physics system running, so each case has exactly
        // one contact to count.
        hit->OnTriggerEnter(part);
        // A destroyed ball is recognised by its inactive object, which can still be read at this
        // point.
        EXPECT_EQ(!hit->gameObject()->activeInHierarchy(), c.destroyed) << what;
        // The count falls by one even where the balls behind are cut: those are marked at once but
        // still belong to the column.
        EXPECT_EQ(col->BallCount(), c.destroyed ? 3 : 4) << what;
        EXPECT_EQ(behind->isBeingDestroyedAtPosition, c.cutsBehind) << what;
        EXPECT_EQ(probe->died, c.told) << what;
        engine::Destroy(wall);
        engine::Destroy(level_);
        engine::Destroy(lm->gameObject());
        test_.Step();
        SingletonRegistry::ResetAll();
    }
}

TEST_F(DrapaEdgeTest, BonusFinishPaysADiamondPerBallAndTheLastBallWins) {
    LevelManager* lm = MakeLevelManager(true);
    int diamonds = 0;
    // Adds up what the balls pay, so the running total shows that each contact pays exactly one
    // diamond.
    PlayerServices::addDiamondAnimated = [&](int amount, const glm::vec3&) { diamonds += amount; };
    DrapaBehaviour* d = MakeDrapa(2, 2);
    engine::GameObject* counter = engine::GameObject::Create("Counter", d->transform());
    engine::GameObject* label = engine::GameObject::Create("Label", counter->transform());
    auto* counterBehaviour = counter->AddComponent<DrapaCounterBehaviour>();
    counterBehaviour->UIContainer = label;
    d->drapaCounter = counterBehaviour;
    test_.Step();
    engine::GameObject* finish = engine::GameObject::Create("Finish");
    finish->SetTag("FinishForBonusLevel");
    // Collected before the first contact, because balls and columns leave as they finish and the
    // indexes would no longer match. The order empties column 0 completely before column 1 is
    // touched.
    std::vector<BallBehaviour*> balls;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2; ++i)
            balls.push_back(d->ColumnAt(size_t(c))->BallAt(size_t(i)));
    for (size_t i = 0; i < balls.size(); ++i) {
        balls[i]->OnTriggerEnter(finish);
        EXPECT_EQ(diamonds, int(i) + 1);
        EXPECT_FALSE(balls[i]->gameObject()->activeInHierarchy());
        // No step follows the last ball, so the win has to come from the contact itself and not
        // from a later frame.
        if (i + 1 < balls.size()) {
            test_.Step();  // a frame between balls: losing columns must not lose the level
            EXPECT_TRUE(lm->IsPlaying()) << "ball " << i << " only earns";
            EXPECT_FALSE(label->activeSelf()) << "the counter is hidden at the first ball";
        }
    }
    EXPECT_TRUE(lm->IsWon()) << "the last ball wins";
    // One more frame with no balls left must not turn the win into a loss.
    test_.Step();
    EXPECT_TRUE(lm->IsWon());
}

TEST_F(DrapaEdgeTest, TwoFastBallsCollidingMakeOneSound) {
    // A local system, so it is taken out of the loop again at the end of the test, before it is
    // destroyed.
    engine::PhysicsSystem physics;
    test_.loop().AddSystem(&physics);
    std::vector<std::string> sounds;
    PlayerServices::playSound = [&](const std::string& s, float) { sounds.push_back(s); };
    // Only a sphere collider is needed on top of the fixture's template to shoot for real.
    ball_->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    struct Case {
        float speed;
        int sounds;
    };
    // A closing speed of 2 x 3 gives a squared relative speed of 36, below the threshold of 50.
    for (Case c : {Case{15.0f, 1}, Case{3.0f, 0}}) {
        // The recorder is shared by both cases, so the sounds of the fast pair must not count for
        // the slow one.
        sounds.clear();
        engine::GameObject* a = engine::Instantiate(ball_);
        engine::GameObject* b = engine::Instantiate(ball_);
        // The balls start 3 apart at the same height and head straight for each other. At speed 15
        // they close at 30, a squared speed of 900, far above the threshold.
        a->transform()->SetPosition({-1.5f, 5, 0});
        b->transform()->SetPosition({1.5f, 5, 0});
        a->GetComponent<BallBehaviour>()->ShootBall({c.speed, 0, 0}, true);
        b->GetComponent<BallBehaviour>()->ShootBall({-c.speed, 0, 0}, true);
        test_.Step(40);
        // Both balls take part in the same collision, so a sound from each would give 2 here.
        // Sounds with other names are ignored.
        EXPECT_EQ(int(std::count(sounds.begin(), sounds.end(), "BallCollide")), c.sounds) << c.speed;
        // The difference is signed: had the balls swapped sides, it would be negative.
        EXPECT_GT(b->transform()->position().x - a->transform()->position().x, 0.9f)
            << "they met and did not pass through each other";
        engine::Destroy(a);
        engine::Destroy(b);
        test_.Step();
    }
    test_.loop().RemoveSystem(&physics);
}

TEST_F(DrapaEdgeTest, DispersedReleaseScalesAndTurnsTheForceWithinTheDispersion) {
    DrapaBehaviour* d = MakeDrapa(5, 10);
    test_.Step();
    // A fixed seed makes the draws repeatable, which the lower bounds on the spread further down
    // rely on.
    engine::Random::Global().InitState(1234);
    const glm::vec3 force(0, 5, 20);
    struct Case {
        float dispersion;
    };
    for (Case c : {Case{0.0f}, Case{0.2f}, Case{0.5f}}) {
        // The same fifty balls are released in every case, so the mark left by the previous
        // release is cleared first.
        for (const auto& col : d->Columns)
            for (const auto& b : col->Balls)
                b->isBeingReleasedAtPosition = false;
        BallList got = d->ReleaseBalls(50, force, false, c.dispersion);
        ASSERT_EQ(got.size(), 50u);
        // The starting values lie outside the expected range, at most 1.5 for the scale, so the
        // first ball replaces them.
        float minScale = 10, maxScale = 0, maxAngle = 0;
        for (BallBehaviour* b : got) {
            const glm::vec3 f = b->GetComponent<PhysicalBallBehaviour>()->Force;
            const float scale = glm::length(f) / glm::length(force);
            minScale = std::min(minScale, scale);
            maxScale = std::max(maxScale, scale);
            // Rounding can push the dot product of two unit vectors slightly past 1, where acos
            // gives NaN; the clamp prevents that.
            const float cosAngle =
                std::clamp(glm::dot(glm::normalize(f), glm::normalize(force)), -1.0f, 1.0f);
            maxAngle = std::max(maxAngle, glm::degrees(std::acos(cosAngle)));
        }
        const float dsp = c.dispersion;
        // A dispersion of 0.2 allows scales from 0.8 to 1.2 and turns of up to 36 degrees; 0.5
        // allows 0.5 to 1.5 and 90 degrees.
        EXPECT_GE(minScale, 1.0f - dsp - 1e-4f) << dsp;
        EXPECT_LE(maxScale, 1.0f + dsp + 1e-4f) << dsp;
        EXPECT_LE(maxAngle, 180.0f * dsp + 0.1f) << "turned at most by the dispersion's share of a half turn";
        if (dsp == 0.0f) {
            EXPECT_NEAR(maxScale - minScale, 0.0f, 1e-5f);
            EXPECT_LT(maxAngle, 0.1f);
        } else {
            // Guards against a dispersion that is accepted but hardly used: at 0.2 the scales must
            // span more than 0.1 and the largest turn must exceed 7.2 degrees.
            EXPECT_GT(maxScale - minScale, dsp * 0.5f) << "fifty balls spread their strength";
            EXPECT_GT(maxAngle, 180.0f * dsp * 0.2f) << "and their direction";
        }
    }
}

}  // namespace
}  // namespace drapa
