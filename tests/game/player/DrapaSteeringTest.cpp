// Steering with one finger through the engine's input system at 60 frames a second: a drag anywhere
// on the screen moves the drapa at once, the drapa and every ball stay on the road, and after the
// finger lifts the heading straightens and the drapa keeps its place across the road.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/player/InputManager.h"
#include "game/player/InputPanel.h"
#include "tests/game/player/DrapaFixture.h"

namespace drapa {
namespace {

constexpr float kDpi = 100.0f;
constexpr float kFrame60 = 1.0f / 60.0f;
constexpr float kRoadWidth = 12.0f;

class DrapaSteeringTest : public DrapaFixture {
protected:
    void SetUp() override {
        DrapaFixture::SetUp();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        finger_ = source.get();
        input_ = std::make_unique<engine::InputSystem>(std::move(source), kDpi);
        test_.loop().AddSystem(input_.get());
        engine::GameObject* in = engine::GameObject::Create("Input");
        in->AddComponent<InputPanel>();
        in->AddComponent<InputManager>();
    }
    void TearDown() override { test_.loop().RemoveSystem(input_.get()); }

    // The widest extent of the drapa's balls across the road, ball radius included.
    float WidestBall(DrapaBehaviour* d) const {
        float widest = 0.0f;
        for (const auto& c : d->Columns)
            for (const auto& b : c->Balls)
                widest = std::max(widest, std::fabs(b->transform()->position().x) + 0.5f);
        return widest;
    }

    engine::ScriptedInputSource* finger_ = nullptr;
    std::unique_ptr<engine::InputSystem> input_;
};

TEST_F(DrapaSteeringTest, DragAnywhereSteersAtOnceAndStaysOnTheRoad) {
    // Where the finger goes down does not matter; only its movement does.
    for (glm::vec2 press : {glm::vec2(20, 20), glm::vec2(270, 480), glm::vec2(520, 940)}) {
        LevelManager* lm = MakeLevelManager(true);
        DrapaBehaviour* d = MakeDrapa(5, 8);
        d->drapaController->RoadWidth = kRoadWidth;
        test_.Step(30, kFrame60);
        const auto range = DrapaController::GetRoadRange(5, 1.4f, kRoadWidth);
        const float x0 = d->transform()->position().x;

        finger_->Press(press).EndFrame();
        test_.Step(1, kFrame60);
        EXPECT_EQ(d->transform()->position().x, x0) << "a press alone does not steer";

        // Right: two pixels a frame; the drapa follows within two frames (a frame may have no
        // physics step at 60 fps with 50 steps a second).
        glm::vec2 at = press;
        int firstMoved = -1;
        float widest = 0.0f, maxX = -100.0f;
        for (int f = 0; f < 90; ++f) {
            at.x += 2.0f;
            finger_->Move(at).EndFrame();
            test_.Step(1, kFrame60);
            const float x = d->transform()->position().x;
            if (firstMoved < 0 && x > x0) firstMoved = f;
            maxX = std::max(maxX, x);
            widest = std::max(widest, WidestBall(d));
        }
        EXPECT_GE(firstMoved, 0) << "press at " << press.x << "," << press.y;
        EXPECT_LE(firstMoved, 2) << "responsive: frames from the first move to the drapa moving";
        EXPECT_NEAR(maxX, range.max, 1e-4f) << "a long drag right ends at the right edge";

        // Left, faster: the flick is clamped per move event and still reaches the left edge.
        float minX = 100.0f;
        for (int f = 0; f < 120; ++f) {
            at.x -= 6.0f;
            finger_->Move(at).EndFrame();
            test_.Step(1, kFrame60);
            minX = std::min(minX, d->transform()->position().x);
            widest = std::max(widest, WidestBall(d));
        }
        EXPECT_NEAR(minX, range.min, 1e-4f);
        EXPECT_LE(widest, kRoadWidth * 0.5f) << "no ball ever leaves the road";

        // Lift: the drapa holds its place across the road and straightens its heading.
        finger_->Release(at).EndFrame();
        test_.Step(1, kFrame60);
        const float xLift = d->transform()->position().x;
        test_.Step(120, kFrame60);
        EXPECT_NEAR(d->transform()->position().x, xLift, 0.05f);
        EXPECT_NEAR(d->transform()->forward().x, 0.0f, 1e-3f);
        EXPECT_GT(d->transform()->position().z, 5.0f) << "it ran forward all along";

        engine::Destroy(level_);
        engine::Destroy(lm->gameObject());
        test_.Step(1, kFrame60);
        SingletonRegistry::ResetAll();
    }
}

TEST_F(DrapaSteeringTest, SmallDragMovesInProportionBothWays) {
    LevelManager* lm = MakeLevelManager(true);
    DrapaBehaviour* d = MakeDrapa(1, 4);
    d->drapaController->RoadWidth = 40.0f;  // no clamp in reach
    test_.Step(30, kFrame60);
    struct Case {
        float pixels;  // total drag, over ten frames
    };
    float previous = d->transform()->position().x;
    float lastShift = 0.0f;
    for (Case c : {Case{10.0f}, Case{20.0f}, Case{-20.0f}}) {
        glm::vec2 at(270, 300);
        finger_->Press(at).EndFrame();
        for (int f = 0; f < 10; ++f) {
            at.x += c.pixels / 10.0f;
            finger_->Move(at).EndFrame();
            test_.Step(1, kFrame60);
        }
        finger_->Release(at).EndFrame();
        test_.Step(120, kFrame60);  // the accumulated input has died away
        const float x = d->transform()->position().x;
        const float shift = x - previous;
        previous = x;
        EXPECT_GT(shift * c.pixels, 0.0f) << "moves the way the finger went: " << c.pixels;
        if (c.pixels == 20.0f) {
            EXPECT_NEAR(shift, 2.0f * lastShift, 0.05f * std::fabs(shift)) << "proportional";
        }
        lastShift = shift;
    }
    (void)lm;
}

}  // namespace
}  // namespace drapa
