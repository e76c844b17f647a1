// Finishes: the stacking targets of the worked example, the stacking finish's bounded wait, the wall
// grid and its limits, the wall finish's win when its balls are gone and at the latest TimeToWait
// after the grid is in place, the finish line crossed by a head and by another collider, the sink.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "game/track/FinishBehaviour.h"
#include "game/track/FinishDestroyBallsBehaviour.h"
#include "game/track/FinishTriggerBehaviour.h"
#include "game/track/FinishWithWallBehaviour.h"
#include "tests/game/track/TrackFixture.h"

namespace drapa {
namespace {

using engine::GameObject;

// The two position formulas are checked first as plain functions, without a world. The fixture
// tests then build a level, wire up a finish by hand and start it with a trigger call or a
// message, which moves the balls from the drapa's columns into the finish's own lists. From then
// on the finish drives them: it arranges them, takes steering input and wins the level, while the
// test steps frames and adds up the time. Speeds are set to 0 where the balls have to stay put, so
// that positions can be measured and the time limits are what ends the finish.
TEST(StackTargets, ChainBehindItsHeadStandsUpAboveTop) {
    std::vector<glm::vec3> chain;
    for (int i = 0; i < 5; ++i)
        chain.push_back({2.0f, 0.0f, 30.0f - float(i)});
    // A quarter turn about x takes "behind" (-z) to "up" (+y). The ball 3 behind the head
    // therefore lands 3 above the top: y = 3 + 3 = 6, z = 40.
    const glm::quat upright = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    const auto targets = FinishBehaviour::RotateAndTranslatePositions(chain, upright, {0, 3, 40});
    ASSERT_EQ(targets.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The x of the chain is kept: it stays 2 although the top's x is 0, so several columns can
        // stand side by side.
        EXPECT_NEAR(targets[size_t(i)].x, 2.0f, 1e-5f);
        EXPECT_NEAR(targets[size_t(i)].y, 3.0f + float(i), 1e-5f);
        EXPECT_NEAR(targets[size_t(i)].z, 40.0f, 1e-5f);
    }
    // An empty chain is allowed and gives no targets.
    EXPECT_TRUE(FinishBehaviour::RotateAndTranslatePositions({}, upright, {0, 3, 40}).empty());
}

TEST(WallGrid, ColumnsCentredOnTheReleasePoint) {
    const glm::vec3 release{10, 2, 50};
    // Four columns one unit apart lie at -1.5, -0.5, 0.5 and 1.5 from the release point's x of 10.
    // Rows start at its height and go upwards.
    const float xs[] = {8.5f, 9.5f, 10.5f, 11.5f};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 p = FinishWithWallBehaviour::GridPosition(release, 1.0f, 4, i, j);
            EXPECT_FLOAT_EQ(p.x, xs[i]);
            EXPECT_FLOAT_EQ(p.y, 2.0f + float(j));
            EXPECT_FLOAT_EQ(p.z, 50.0f);
        }
    }
}

// Adds the scene parts a finish needs. The tests set the finish's references themselves, and do so
// before starting it.
class FinishTest : public TrackFixture {
protected:
    engine::Transform* MakeTransform(const char* name, glm::vec3 at, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // The position is set in world space after parenting, so callers pass world coordinates
        // even for a child.
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // Builds a wall finish with its release point 2 above and 5 ahead of the drapa, so the drapa
    // must exist and stand in its place first.
    FinishWithWallBehaviour* MakeWall(DrapaBehaviour* d) {
        GameObject* go = GameObject::Create("Wall");
        auto* wall = go->AddComponent<FinishWithWallBehaviour>();
        wall->ReleasePoint = MakeTransform("Release", d->transform()->position() + glm::vec3(0, 2, 5));
        wall->Arrow = MakeTransform("Arrow", {0, 0, 0}, go->transform());
        // The arrow starts hidden, so that finding it active later proves that the finish showed
        // it.
        wall->Arrow->gameObject()->SetActive(false);
        wall->DrapaCenterMask = engine::LayerMask::GetMask({"PlayerCenter"});
        return wall;
    }
};

TEST_F(FinishTest, WallGridAndLimitsFromTheDrapa) {
    DrapaBehaviour* d = MakeLevel(4, 3);
    // Radius and road width have to be set before the trigger, because the finish works out its
    // half width and limits from the drapa at that moment.
    d->SnakeRadius = 1.0f;
    d->SetRoadWidth(10.0f);
    FinishWithWallBehaviour* wall = MakeWall(d);
    // With no downward speed the grid stays where it was arranged and can still be measured once
    // the balls are free to move.
    wall->BallsDownSpeed = 0.0f;
    wall->OnTriggerEnter(GameObject::Create("Other"));
    EXPECT_FALSE(wall->IsUsed) << "only the centre's layers start it";
    wall->OnTriggerEnter(Center());
    ASSERT_TRUE(wall->IsUsed);
    EXPECT_FLOAT_EQ(wall->XPositionLimits, 2.5f);
    // The half width reaches from the release point to the centre of an outer column: (4 - 1) x 1
    // / 2 = 1.5.
    EXPECT_FLOAT_EQ(wall->DrapaHalfWidth, 1.5f);
    EXPECT_TRUE(wall->Arrow->gameObject()->activeSelf());
    // The columns leave the drapa in the same call. Losing must be off by then, or an empty drapa
    // would end the level as lost.
    EXPECT_EQ(d->ColumnCount(), 0);
    EXPECT_FALSE(d->canLoseWhenBallsEnd);
    ASSERT_EQ(wall->balls.size(), 4u);
    // 1.6 s leaves some room after the 1.5 s of arranging, since the frame count is rounded down.
    test_.Step(int(1.6f / testkit::TestWorld::kFrame));
    EXPECT_TRUE(wall->canBallsMove) << "arranged in 1.5 s";
    const float rx = wall->ReleasePoint->position().x;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(wall->balls[i][0]->transform()->position().x, rx - 1.5f + float(i), 1e-3f);
        // Index 2 is the third ball of a column, two units above the release point.
        EXPECT_NEAR(wall->balls[i][2]->transform()->position().y, wall->ReleasePoint->position().y + 2.0f,
                    1e-3f);
    }
    // Steering: one step is at most MaxInputDelta, the offset stays within the limits.
    wall->MaxInputDelta = 1.0f;
    wall->InputDeltaScaler = 10.0f;
    // 0.05 x 10 = 0.5 is below the largest step of 1 and is applied in full.
    wall->OnInputMove({0.05f, 0});
    EXPECT_FLOAT_EQ(wall->XPosition, 0.5f);
    // Each event asks for 30 and gets 1, so the offset goes from 0.5 to 1.5 to 2.5 and then stays
    // at the limit. The way back to -2.5 takes five steps, and the other five change nothing.
    for (int k = 0; k < 10; ++k)
        wall->OnInputMove({3.0f, 0});
    EXPECT_FLOAT_EQ(wall->XPosition, 2.5f);
    EXPECT_FLOAT_EQ(wall->Arrow->localPosition().x, 2.5f);
    for (int k = 0; k < 10; ++k)
        wall->OnInputMove({-3.0f, 0});
    EXPECT_FLOAT_EQ(wall->XPosition, -2.5f);
}

TEST_F(FinishTest, WallWinsOnceItsBallsAreGoneOrAtTheLatestAfterTimeToWait) {
    struct Case {
        float despawnAfter;  // seconds after the grid is in place; < 0: never
        float winsAfter;
    };
    // In the first case the balls are taken away after 3 s and the win follows at once. In the
    // second they stay, so the win has to come from the 7 s limit.
    for (Case c : {Case{3.0f, 3.0f}, Case{-1.0f, 7.0f}}) {
        SingletonRegistry::ResetAll();
        DrapaBehaviour* d = MakeLevel(3, 4);
        FinishWithWallBehaviour* wall = MakeWall(d);
        wall->BallsDownSpeed = 0.0f;  // the balls linger in the grid
        wall->OnTriggerEnter(Center());
        // This is a copy on purpose: the finish empties its own lists when it wins, and the balls
        // are needed after that to see that they went inactive.
        const auto balls = wall->balls;
        // The extra frame makes up for the rounding down, so the arranging is over and t = 0 is
        // the moment the grid is in place.
        test_.Step(int(1.5f / testkit::TestWorld::kFrame) + 1);
        ASSERT_TRUE(wall->canBallsMove);
        float t = 0.0f;
        bool despawned = false;
        // The cap of 20 s lies well above both expected times and turns a missing win into a
        // failure instead of an endless loop.
        while (!lm_->IsWon() && t < 20.0f) {
            // The flag keeps the balls from being despawned again in each later frame.
            if (!despawned && c.despawnAfter >= 0 && t >= c.despawnAfter) {
                for (const auto& list : balls)
                    for (BallBehaviour* b : list)
                        SimplePool::Despawn(b->gameObject());
                despawned = true;
            }
            test_.Step();
            t += testkit::TestWorld::kFrame;
        }
        EXPECT_TRUE(lm_->IsWon());
        EXPECT_NEAR(t, c.winsAfter, 0.1f) << c.despawnAfter;
        for (const auto& list : balls)
            for (BallBehaviour* b : list)
                EXPECT_FALSE(b->gameObject()->activeSelf()) << "lingering balls go back to the pool";
        EXPECT_TRUE(wall->balls.empty());
        engine::Destroy(level_);
        engine::Destroy(lm_->gameObject());
        engine::Destroy(lc_->gameObject());
        // The wall has no parent, so destroying the level does not remove it and it needs a call
        // of its own.
        engine::Destroy(wall->gameObject());
        test_.Step();
    }
}

TEST_F(FinishTest, FinishLineByAHeadTakesTheBallsByAnythingElseOnlyRaisesTheEvent) {
    DrapaBehaviour* d = MakeLevel(2, 3);
    auto* line = GameObject::Create("Line")->AddComponent<FinishTriggerBehaviour>();
    // The mask lets the centre through as well, so the next calls can show that passing the mask
    // and taking the balls are two separate decisions.
    line->layerMask = engine::LayerMask::GetMask({"PlayerHead", "PlayerCenter"});
    int raised = 0;
    line->OnFinishReached.AddListener([&] { ++raised; });
    line->OnTriggerEnter(GameObject::Create("Default layer"));
    EXPECT_FALSE(line->isFinishReached) << "outside the mask";
    line->OnTriggerEnter(Center());
    EXPECT_TRUE(line->isFinishReached);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(line->balls.empty());
    EXPECT_EQ(d->ColumnCount(), 2) << "a collider that is not a head takes nothing";
    EXPECT_TRUE(d->canLoseWhenBallsEnd);
    // The line was used up by the centre, so even a head raises no second event.
    line->OnTriggerEnter(d->ColumnAt(0)->Head->gameObject());
    EXPECT_EQ(raised, 1) << "the first crossing only";

    // A fresh line is needed because the first one reacts to one crossing only.
    auto* line2 = GameObject::Create("Line2")->AddComponent<FinishTriggerBehaviour>();
    line2->layerMask = engine::LayerMask::GetMask({"PlayerHead"});
    GameObject* head = d->ColumnAt(0)->Head->gameObject();
    head->SetLayer(PlayerLayers::PlayerHead());
    line2->OnTriggerEnter(head);
    // The balls are kept as one list per column, so 2 means both columns and not two balls.
    EXPECT_EQ(line2->balls.size(), 2u);
    EXPECT_EQ(d->ColumnCount(), 0);
    EXPECT_FALSE(d->canLoseWhenBallsEnd);
}

TEST_F(FinishTest, SinkReturnsBallsToThePoolAndLeavesOtherObjects) {
    DrapaBehaviour* d = MakeLevel(1, 3);
    auto* sink = GameObject::Create("Sink")->AddComponent<FinishDestroyBallsBehaviour>();
    BallBehaviour* ball = d->ColumnAt(0)->BallAt(0);
    GameObject* road = GameObject::Create("Road");
    road->SetLayer(PlayerLayers::Environment());
    // The road goes in first and the ball second, through the same sink, so the different outcome
    // depends on the object alone.
    sink->OnTriggerEnter(road);
    sink->OnTriggerEnter(ball->gameObject());
    test_.Step();
    // The ball can still be asked after the frame because it was switched off, not destroyed.
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_TRUE(road->activeSelf());
    EXPECT_FALSE(road->isDestroyed());
}

TEST_F(FinishTest, StackingFinishStacksSteersAndWinsWithinItsBound) {
    DrapaBehaviour* d = MakeLevel(2, 4);
    GameObject* go = GameObject::Create("Finish");
    auto* finish = go->AddComponent<FinishBehaviour>();
    const glm::vec3 at = d->transform()->position() + glm::vec3(0, 0, 6);
    finish->Top = MakeTransform("Top", at + glm::vec3(0, 3, 0), go->transform());
    finish->ballsParent = MakeTransform("Carrier", at + glm::vec3(0, 3, 0), go->transform());
    finish->arrow = MakeTransform("Arrow", at, go->transform());
    finish->arrow->gameObject()->SetActive(false);
    finish->speed = 0.0f;  // the carrier never sinks: only the bound ends this finish
    // The finish is started by the message of a proximity sensor and not by a collider. It takes
    // the columns within this call.
    go->SendMessage("OnSnakeIsClose");
    EXPECT_EQ(d->ColumnCount(), 0);
    ASSERT_EQ(finish->balls.size(), 2u);
    float t = 0.0f;
    // Waits until the first ball has arrived, for 10 s at most. The test for an empty list comes
    // first, because the next condition reads its first ball.
    while (!finish->balls.empty() && !finish->balls[0][0]->IsAtPoint && t < 10.0f) {
        test_.Step();
        t += testkit::TestWorld::kFrame;
    }
    // Twenty more frames let the remaining balls arrive before the stacks are measured.
    test_.Step(20);
    ASSERT_TRUE(finish->arrow->gameObject()->activeSelf()) << "stacked: the arrow shows";
    const float topY = finish->Top->position().y;
    // Heights are compared with the bottom ball of the same stack. The tolerance of 0.2 allows for
    // small differences in spacing, while the bottom ball itself must match the top exactly.
    for (const BallList& stack : finish->balls)
        for (size_t j = 0; j < stack.size(); ++j)
            EXPECT_NEAR(stack[j]->transform()->position().y - stack[0]->transform()->position().y,
                        d->SnakeRadius * 0.5f * float(j), 0.2f)
                << "one above the other at the trail's spacing";
    EXPECT_NEAR(finish->balls[0][0]->transform()->position().y, topY, 1e-3f);
    // Steering moves the carrier with the arrow, in steps of at most maxInputDelta.
    finish->maxInputDelta = 1.0f;
    finish->inputDeltaScaler = 10.0f;
    finish->maxArrowXPosition = 4.0f;
    // The start is read and not assumed to be 0, because the expected value is one step from
    // wherever the arrow stands.
    const float arrowX = finish->arrow->localPosition().x;
    finish->OnInputMove({1.0f, 0});
    EXPECT_FLOAT_EQ(finish->arrow->localPosition().x, arrowX + 1.0f) << "10 scaled, clamped to 1";
    // Arrow and carrier are children of the same object, so equal local coordinates put them in
    // line in the world too.
    EXPECT_FLOAT_EQ(finish->ballsParent->localPosition().x, finish->arrow->localPosition().x);
    EXPECT_FLOAT_EQ(finish->ballsParent->localPosition().z, finish->arrow->localPosition().z);
    // Twenty steps of up to 1 are far more than the way to 4, so the arrow is certain to be held
    // at its maximum.
    for (int k = 0; k < 20; ++k)
        finish->OnInputMove({1.0f, 0});
    EXPECT_FLOAT_EQ(finish->arrow->localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(finish->ballsParent->localPosition().x, 4.0f);
    // Nothing drops, nothing is despawned: the bound wins the level and returns the balls.
    t = 0.0f;
    while (!lm_->IsWon() && t < 30.0f) {
        test_.Step();
        t += testkit::TestWorld::kFrame;
    }
    EXPECT_TRUE(lm_->IsWon());
    // The time is counted from here, when the balls are already stacked, so it may be shorter than
    // the bound but not longer.
    EXPECT_LE(t, FinishBehaviour::kMaxDrainSeconds + 0.1f);
    EXPECT_TRUE(finish->balls.empty());
    EXPECT_TRUE(test_.log.Contains("go back to the pool"));
}

}  // namespace
}  // namespace drapa
