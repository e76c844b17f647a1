// The hole finish wins a second after its camera stops advancing and at the latest after 15 s; the
// wheel finish's take-off speed follows the drapa's centring, and it wins once no thrown ball is
// left or at the latest 5 s after the throw.
#include <gtest/gtest.h>

#include <functional>

#include "game/track/FinishPayout.h"
#include "game/track/FinishWithHolesBehaviour.h"
#include "game/track/FinishWithWheelBehaviour.h"
#include "tests/game/track/PayoutFixture.h"

namespace drapa {
namespace {

using engine::GameObject;
class PayingFinishTest : public PayoutFixture {
protected:
    // The next case's level: the last one's objects go, so nothing still finds them.
    DrapaBehaviour* FreshLevel(int width, int length) {
        for (GameObject* go : {lc_ ? lc_->gameObject() : nullptr, level_, lm_ ? lm_->gameObject() : nullptr})
            if (go) test_.world().DestroyImmediate(go);
        lc_ = nullptr;
        lm_ = nullptr;
        level_ = nullptr;
        SingletonRegistry::ResetAll();
        return MakeLevel(width, length);
    }
};

// Seconds until the level is won (at most `limit`), running `eachFrame` before every frame.
float SecondsToWin(testkit::TestWorld& world, LevelManager* lm, float limit,
                   const std::function<void(float)>& eachFrame = {}) {
    float t = 0.0f;
    while (!lm->IsWon() && t < limit) {
        if (eachFrame) eachFrame(t);
        world.Step();
        t += testkit::TestWorld::kFrame;
    }
    return t;
}

TEST_F(PayingFinishTest, HolesWinASecondAfterTheCameraStopsOrAfterFifteenSeconds) {
    struct Case {
        const char* name;
        float advanceFor;  // seconds the camera keeps moving forward
        float winsAt;
    };
    for (const Case c : {Case{"still from the start", 0.0f, 1.0f}, Case{"stops after 3 s", 3.0f, 4.0f},
                         Case{"never stops", 100.0f, 15.0f}}) {
        SCOPED_TRACE(c.name);
        DrapaBehaviour* d = FreshLevel(2, 4);
        auto* holes = GameObject::Create("Holes")->AddComponent<FinishWithHolesBehaviour>();
        GameObject* cam = GameObject::Create("FinishCam");
        cam->SetActive(false);
        cam->transform()->SetPosition({0.0f, 8.0f, 100.0f});
        holes->FinishCamera = cam;
        holes->FinishTarget = GameObject::Create("Target")->transform();
        holes->OnTriggerEnter(GameObject::Create("Stone"));
        EXPECT_FALSE(holes->IsStarted()) << "only the drapa's centre starts it";
        holes->OnTriggerEnter(Center());
        ASSERT_TRUE(holes->IsStarted());
        EXPECT_TRUE(cam->activeSelf());
        EXPECT_FALSE(d->canLoseWhenBallsEnd);
        EXPECT_EQ(d->GetBallsCount(), 8) << "the balls stay in their columns";
        const float won = SecondsToWin(test_, lm_, 20.0f, [&](float t) {
            if (t < c.advanceFor) cam->transform()->SetPosition(cam->transform()->position() + glm::vec3(0, 0, 2));
        });
        EXPECT_NEAR(won, c.winsAt, 0.1f);
        EXPECT_EQ(d->GetBallsCount(), 0) << "what is left goes without pay";
        EXPECT_EQ(wallet->curLvDiamonds(), 0);
    }
}

TEST_F(PayingFinishTest, HolesStillTakingBallsKeepTheFinishGoingWhileTheCameraRests) {
    DrapaBehaviour* d = FreshLevel(2, 6);
    auto* holes = GameObject::Create("Holes")->AddComponent<FinishWithHolesBehaviour>();
    GameObject* cam = GameObject::Create("FinishCam");
    holes->FinishCamera = cam;
    holes->FinishTarget = GameObject::Create("Target")->transform();
    holes->OnTriggerEnter(Center());
    ASSERT_TRUE(holes->IsStarted());
    // A column streams into a hole: one ball every 0.5 s, the camera resting at the hole's edge.
    std::vector<BallBehaviour*> balls;
    for (const auto& list : d->GetAllBallsForMonitoring())
        for (BallBehaviour* b : list)
            balls.push_back(b);
    ASSERT_EQ(balls.size(), 12u);
    size_t taken = 0;
    const float won = SecondsToWin(test_, lm_, 20.0f, [&](float t) {
        if (taken < 8 && t >= 0.5f * float(taken + 1)) {
            FinishPayout::TakeBall(balls[taken]->gameObject());
            ++taken;
        }
    });
    EXPECT_NEAR(won, 5.0f, 0.1f) << "a second after the eighth ball went into the hole at 4 s";
    EXPECT_EQ(d->GetBallsCount(), 0) << "the four left go without pay";
}

TEST_F(PayingFinishTest, TheWheelsTakeOffSpeedFollowsTheCentring) {
    DrapaBehaviour* d = MakeLevel(3, 2);
    d->SetRoadWidth(12.0f);
    auto* wheel = GameObject::Create("Wheel")->AddComponent<FinishWithWheelBehaviour>();
    const float half = 6.0f - d->SnakeRadius * 1.5f;  // the drapa's free half-width on the road
    struct Case {
        float x, speed;
    };
    for (const Case c : {Case{0.0f, 210.0f}, Case{0.5f * half, 155.0f}, Case{-half, 100.0f}, Case{9.0f, 100.0f}}) {
        SCOPED_TRACE(c.x);
        d->transform()->SetPosition({c.x, 0.0f, 0.0f});
        wheel->OnFinishJumpReached();
        for (const auto& column : d->Columns)
            EXPECT_NEAR(column->Head->TakeOffSpeed, c.speed, 1e-3f);
        d->SetRoadWidth(12.0f);
    }
    wheel->OnFinishJumpReached();
    EXPECT_FLOAT_EQ(d->RoadWidth(), 50.0f);
    const float radius = d->SnakeRadius;
    wheel->OnFinishReached();
    wheel->OnFinishReached();
    EXPECT_FLOAT_EQ(d->SnakeRadius, radius * 0.25f) << "squeezed once";
}

TEST_F(PayingFinishTest, TheWheelWinsWhenNoThrownBallIsLeftOrAfterFiveSeconds) {
    struct Case {
        const char* name;
        bool despawnAll;
        float winsAt;
    };
    for (const Case c : {Case{"all caught", true, 0.5f}, Case{"balls linger", false, 5.0f}}) {
        SCOPED_TRACE(c.name);
        DrapaBehaviour* d = FreshLevel(2, 3);
        // The thrown balls leave at the heads' place; a long column is still streaming there at 5 s.
        if (!c.despawnAll) d = FreshLevel(2, 400);
        auto* wheel = GameObject::Create("Wheel")->AddComponent<FinishWithWheelBehaviour>();
        wheel->spreadBallsLayerMask = engine::LayerMask::GetMask({"PlayerCenter"});
        wheel->OnTriggerEnter(GameObject::Create("Stone"));
        EXPECT_FALSE(wheel->finishTriggered);
        wheel->OnTriggerEnter(Center());
        ASSERT_TRUE(wheel->finishTriggered);
        std::vector<engine::Ref<BallBehaviour>> thrown;
        for (const auto& list : wheel->allBalls)
            for (BallBehaviour* b : list)
                thrown.emplace_back(b);
        ASSERT_EQ(thrown.size(), c.despawnAll ? 6u : 800u);
        const float won = SecondsToWin(test_, lm_, 8.0f, [&](float t) {
            if (c.despawnAll && t >= 0.5f)
                for (const auto& b : thrown)
                    if (b && b->gameObject()->activeSelf()) SimplePool::Despawn(b->gameObject());
        });
        EXPECT_NEAR(won, c.winsAt, 0.1f);
        for (const auto& b : thrown)
            EXPECT_FALSE(b->gameObject()->activeSelf());
        // A pooled ball left listed in a column would be handed back again once the next level
        // reuses it.
        EXPECT_EQ(d->GetBallsCount(), 0) << "no ball back in the pool is still in a column";
    }
}

}  // namespace
}  // namespace drapa
