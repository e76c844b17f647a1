// The follow camera frames the crowd: narrow and wide formations, portrait and wide screens, with
// the outermost columns, the last balls and the road ahead all projecting inside the screen; and the
// ball counter rides over the crowd's centre.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextLabel.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/CameraFraming.h"
#include "game/player/DrapaCameraController.h"
#include "game/player/DrapaCounterBehaviour.h"
#include "game/player/FramingCameraBehaviour.h"
#include "tests/game/player/DrapaFixture.h"

namespace drapa {
namespace {

// Fits a narrow and a six times wider point set with the same view, then brackets the wide result:
// every point is framed at the returned distance, and half a unit nearer at least one is not. The
// last two checks pin the ends of the allowed range.
TEST(CameraFramingGeometryTest, FitDistanceIsTheClosestStandThatHoldsEveryPoint) {
    FramingView view;
    view.rotation = glm::quat(glm::radians(glm::vec3(36.0f, 0.0f, 0.0f)));
    const glm::vec3 focus(0.0f, 0.0f, 10.0f);
    // The camera looks along its local +z, so an eye at distance d is focus - forward * d. Pitched
    // 36 degrees, forward is about (0, -0.59, 0.81): at d = 10 the eye stands 5.9 above the focus
    // and 8.1 behind it.
    const glm::vec3 forward = view.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 narrow[] = {{-2, 0, 0}, {2, 0, 0}, {-2, 0, -10}, {2, 0, -10}};
    const glm::vec3 wide[] = {{-12, 0, 0}, {12, 0, 0}, {-12, 0, -10}, {12, 0, -10}};
    const float dNarrow = FitDistance(focus, narrow, view, 5.0f, 200.0f);
    const float dWide = FitDistance(focus, wide, view, 5.0f, 200.0f);
    EXPECT_GT(dWide, dNarrow + 5.0f) << "a wider crowd pulls the camera back";
    for (const glm::vec3& p : wide)
        EXPECT_TRUE(IsFramed(focus - forward * dWide, p, view));
    // One lost point is enough, so the results are or-ed together. The half unit is far wider than
    // the 0.01 at which the reference search below stops, so rounding in the search cannot hide a
    // camera that stands too far back.
    bool someOut = false;
    for (const glm::vec3& p : wide)
        someOut |= !IsFramed(focus - forward * (dWide - 0.5f), p, view);
    EXPECT_TRUE(someOut) << "and no further than it must";
    EXPECT_EQ(FitDistance(focus, narrow, view, 150.0f, 200.0f), 150.0f) << "never closer than the minimum";
    // Even at distance 60 the eye is only at z = 10 - 0.81 * 60, about -39, so a point at z =
    // -1000 stays behind it. The maximum is then a fallback: a returned distance does not by
    // itself prove that the points are framed.
    const glm::vec3 behindEye[] = {{0, 0, -1000}};
    EXPECT_EQ(FitDistance(focus, behindEye, view, 5.0f, 60.0f), 60.0f) << "unreachable: the maximum";
}

// The fit as a plain bisection over the projection test, the reference the fast fit must match to
// the bit: every camera that follows a fit (and what is seen from it) depends on the exact answer.
float FitByProjectionOnly(const glm::vec3& focus, std::span<const glm::vec3> points, const FramingView& view,
                          float minDistance, float maxDistance) {
    const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // Tries one distance by projecting every point from the eye it gives; the first point outside
    // settles it.
    auto fits = [&](float d) {
        for (const glm::vec3& p : points)
            if (!IsFramed(focus - forward * d, p, view)) return false;
        return true;
    };
    // Written as a negated "less than" so that an equal or reversed range, or a NaN bound, ends
    // here too: a minimum of 10 with a maximum of 9.5 gives 9.5.
    if (!(minDistance < maxDistance)) return maxDistance;
    if (fits(minDistance)) return minDistance;
    // Past this line the minimum is known to fail and the maximum to fit, which is what the search
    // needs to start.
    if (!fits(maxDistance)) return maxDistance;
    float lo = minDistance, hi = maxDistance;
    // Each halving keeps lo failing and hi fitting. A range of 150 takes 14 steps to get under
    // 0.01; the cap of 24 ends the loop where neighbouring floats lie further apart than that.
    // Changing the tolerance, the cap or the midpoint formula changes the answer's bits, so the
    // fast fit would have to change with it.
    for (int i = 0; i < 24 && hi - lo > 0.01f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
    }
    // hi is the last distance that passed the test; lo would leave a point outside.
    return hi;
}

TEST(CameraFramingGeometryTest, FitDistanceEqualsTheProjectionBisectionToTheBit) {
    // The fixed seed repeats the same scenes on each run of a build, so a reported scene number
    // can be reproduced. All draws share this generator: adding or moving one changes the scenes
    // after it.
    std::mt19937 rng(7);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    int differing = 0;
    for (int scene = 0; scene < 20000; ++scene) {
        FramingView view;
        view.rotation = glm::quat(glm::radians(glm::vec3(uniform(10, 70), uniform(-20, 20), uniform(-5, 5))));
        view.verticalFovDegrees = uniform(30, 90);
        view.aspect = uniform(0.4f, 2.2f);
        // Now and then margins that leave no screen, where only the projection can answer.
        const bool crushed = scene % 50 == 0;
        view.topMargin = crushed ? uniform(0.45f, 0.6f) : uniform(0.0f, 0.3f);
        view.bottomMargin = uniform(0.0f, 0.2f);
        view.sideMargin = crushed ? uniform(0.45f, 0.6f) : uniform(0.0f, 0.2f);
        view.nearPlane = uniform(0.05f, 1.0f);
        // Far down a long road, where floats are coarse.
        const glm::vec3 focus(uniform(-20, 20), uniform(-5, 20), uniform(-100, 3000));
        std::vector<glm::vec3> points(1 + rng() % 24);
        for (glm::vec3& p : points)
            p = focus + glm::vec3(uniform(-15, 15), uniform(-3, 5), uniform(-60, 40));
        // A NaN coordinate makes ordered comparisons false, so a rewritten test such as "not
        // outside" in place of "inside" would part from the reference here.
        if (scene % 97 == 0) points[0].x = std::numeric_limits<float>::quiet_NaN();
        // The maximum may fall up to 1 below the minimum, which exercises the reversed range as
        // well.
        const float minD = uniform(0.0f, 20.0f), maxD = minD + uniform(-1.0f, 150.0f);
        const float fast = FitDistance(focus, points, view, minD, maxD);
        const float plain = FitByProjectionOnly(focus, points, view, minD, maxD);
        // Compares bytes because == would accept 0.0 for -0.0 and reject two identical NaNs. The
        // count rises on every mismatch, but only the first five are printed.
        if (std::memcmp(&fast, &plain, sizeof fast) != 0 && ++differing <= 5)
            ADD_FAILURE() << "scene " << scene << ": " << fast << " against " << plain;
        // Several focus points along the road at once, as the rig asks: each as alone.
        const glm::vec3 focuses[] = {focus, focus + glm::vec3(0, 0, -uniform(0, 20)),
                                     focus + glm::vec3(uniform(-1, 1), 0, -uniform(20, 40))};
        // One result per focus, in the same order; the array must be as long as focuses.
        float together[3];
        FitDistances(focuses, points, view, minD, maxD, together);
        for (int k = 0; k < 3; ++k) {
            // The batch is held against the slow reference, not against FitDistance, so an error
            // common to both fast paths still shows.
            const float alone = FitByProjectionOnly(focuses[k], points, view, minD, maxD);
            if (std::memcmp(&together[k], &alone, sizeof alone) != 0 && ++differing <= 5)
                ADD_FAILURE() << "scene " << scene << ", focus " << k << ": " << together[k] << " against "
                              << alone;
        }
    }
    EXPECT_EQ(differing, 0);
}

class CameraFramingTest : public DrapaFixture {
protected:
    // The screen size is global and outlives the test world, so a size set by one case would
    // otherwise reach the next test.
    void TearDown() override { engine::Screen::SetSize(540, 960); }

    // The shipped rig's shape: a follow point, the virtual camera under it pitched down, the main
    // camera that the brain moves onto it.
    DrapaCameraController* MakeRig(DrapaBehaviour* d) {
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        // Kept inactive until its references are set, so the controller wakes with its camera,
        // parent and drapa in place.
        rig->SetActive(false);
        engine::GameObject* follow = engine::GameObject::Create("Follow", rig->transform());
        engine::GameObject* v = engine::GameObject::Create("VCam", follow->transform());
        // From 16 up and 7 back, a 36 degree pitch meets the ground 16 / tan 36, about 22, ahead
        // of the camera: some 15 in front of the follow point.
        v->transform()->SetLocalPositionAndRotation({0, 16, -7},
                                                    glm::quat(glm::radians(glm::vec3(36, 0, 0))));
        auto* vcam = v->AddComponent<engine::VirtualCamera>();
        auto* cam = rig->AddComponent<DrapaCameraController>();
        cam->VirtualCamera = vcam;
        cam->CameraParent = follow->transform();
        cam->Drapa = d;
        engine::GameObject* main = engine::GameObject::Create("Main Camera", rig->transform());
        main->SetTag("MainCamera");
        camera_ = main->AddComponent<engine::Camera>();
        rig->SetActive(true);
        return cam;
    }

    ::testing::AssertionResult OnScreen(glm::vec3 p, const char* what) {
        // The depth check is needed because a point behind the eye can still project to
        // coordinates inside the screen. Points exactly on the border count as visible.
        const glm::vec3 s = camera_->WorldToScreenPoint(p);
        if (s.z > 0 && s.x >= 0 && s.x <= engine::Screen::width() && s.y >= 0 &&
            s.y <= engine::Screen::height())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " at " << p.x << "," << p.y << "," << p.z
                                             << " projects to " << s.x << "," << s.y << " depth " << s.z;
    }

    // Not owned. A test must set it, through MakeRig or directly, before it calls OnScreen.
    engine::Camera* camera_ = nullptr;
};

TEST_F(CameraFramingTest, OutermostColumnsLastBallsAndTheNextGateStayOnScreen) {
    struct Case {
        int width, length, screenW, screenH;
    } cases[] = {{3, 10, 540, 960}, {20, 10, 540, 960}, {3, 40, 540, 960}, {20, 10, 1280, 720}};
    // Filled in table order, and the comparisons at the end rely on it: entries 1 and 2 each
    // change one dimension of entry 0. The wide-screen entry is checked for visibility only.
    float distances[4] = {};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.length << " on " << c.screenW << "x" << c.screenH);
        engine::Screen::SetSize(c.screenW, c.screenH);
        // Declared before the render system built on it, so it is destroyed after it.
        engine::NullRenderServer server;
        engine::RenderSystem render(server);  // moves the main camera onto the live rig
        test_.loop().AddSystem(&render);
        MakeLevelManager(true);
        DrapaBehaviour* d = MakeDrapa(c.width, c.length);
        d->MaxColumns = 30;
        // Three columns need 3 * 1.4 + 2 = 6.2 and get the floor of 12; twenty get 20 * 1.4 + 2 =
        // 30, which puts the gate corners at x = -15 and 15.
        const float road = std::max(12.0f, c.width * d->SnakeRadius + 2.0f);
        d->drapaController->RoadWidth = road;
        DrapaCameraController* cam = MakeRig(d);
        test_.Step(90);  // the balls string out behind their heads and the framing settles
        const auto& columns = d->Columns;
        // Guards front() and back() below, and confirms that the formation kept its full width.
        ASSERT_EQ(static_cast<int>(columns.size()), c.width);
        float front = -1e9f;
        for (const auto& ref : {columns.front(), columns.back()}) {
            ColumnBehaviour* col = ref.Get();
            ASSERT_TRUE(col);
            EXPECT_TRUE(OnScreen(col->Head->transform()->position(), "outer head"));
            ASSERT_FALSE(col->Balls.empty());
            EXPECT_TRUE(OnScreen(col->Balls.back()->transform()->position(), "outer column's last ball"));
            front = std::max(front, col->Head->transform()->position().z);
        }
        // The next row of gates: its panels' outer bottom corners, some way up the road.
        const float gateZ = front + 25.0f;
        EXPECT_TRUE(OnScreen({-road * 0.5f, 0.0f, gateZ}, "next gate, left"));
        EXPECT_TRUE(OnScreen({road * 0.5f, 0.0f, gateZ}, "next gate, right"));
        distances[i++] = cam->GetFramingGoal();
        // The loop holds a pointer to this local, so it must be removed before the scope ends.
        // Destroying the level takes the drapa under it along; the step and the registry reset
        // then clear the way for the next case's level manager.
        test_.loop().RemoveSystem(&render);
        engine::Destroy(cam->gameObject());
        engine::Destroy(level_);
        test_.Step();
        SingletonRegistry::ResetAll();
    }
    EXPECT_GT(distances[1], distances[0]) << "twenty columns stand further back than three";
    EXPECT_GT(distances[2], distances[0]) << "so does a long trail";
}

TEST_F(CameraFramingTest, CounterRidesOverTheCrowdsCentre) {
    MakeLevelManager(true);
    DrapaBehaviour* d = MakeDrapa(4, 6);
    engine::GameObject* counter = engine::GameObject::Create("Counter", d->transform());
    engine::GameObject* label = engine::GameObject::Create("Label", counter->transform());
    auto* text = label->AddComponent<engine::TextLabel>();
    auto* c = counter->AddComponent<DrapaCounterBehaviour>();
    c->UIContainer = label;
    c->AmountText = text;
    test_.Step(40);
    // Averages x and z over all balls but takes the highest y, so the label clears the tallest
    // ball and not just the mean height. It needs at least one ball, as it divides by n.
    auto centre = [&] {
        glm::vec3 sum(0.0f);
        float top = -1e9f;
        int n = 0;
        for (const auto& col : d->Columns)
            for (const auto& b : col->Balls) {
                sum += b->transform()->position();
                top = std::max(top, b->transform()->position().y);
                ++n;
            }
        return glm::vec3(sum.x / n, top, sum.z / n);
    };
    // The first round checks the starting formation, the second the one moved 3 to the right and
    // lengthened by 5.
    for (int round = 0; round < 2; ++round) {
        const glm::vec3 expect = centre();
        const glm::vec3 at = label->transform()->position();
        EXPECT_NEAR(at.x, expect.x, 1e-3f);
        EXPECT_NEAR(at.z, expect.z, 1e-3f);
        EXPECT_NEAR(at.y, expect.y + c->HeightAboveCrowd, 1e-3f);
        EXPECT_EQ(text->text, std::to_string(d->GetBallsCount()));
        // Shift the formation sideways and lengthen it: the counter goes with it.
        d->transform()->SetPosition(d->transform()->position() + glm::vec3(3.0f, 0.0f, 0.0f));
        d->AddLength(5);
        test_.Step(40);
    }
}

TEST_F(CameraFramingTest, FinishCameraStandsBackUntilTheWholeStackIsInTheShot) {
    engine::NullRenderServer server;
    engine::RenderSystem render(server);
    test_.loop().AddSystem(&render);
    engine::GameObject* focus = engine::GameObject::Create("Release");
    focus->transform()->SetPosition({0, 2, 22});
    // The tag is a parameter so that an object with the same mesh but no "Ball" tag can be placed.
    // The renderer matters later too: the draining step finds objects through the renderer list.
    auto addBall = [](glm::vec3 at, const char* tag) {
        engine::GameObject* b = engine::GameObject::Create("Ball");
        b->SetTag(tag);
        b->transform()->SetPosition(at);
        b->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshLibrary::Find("Sphere");
        b->AddComponent<engine::MeshRenderer>();
        return b;
    };
    // Ten columns of twenty, stored column by column: ball (i, j) is at index i * 20 + j. They
    // span x from -5.4 to 5.4 and y from 2 to 24.8, all in the focus's plane.
    std::vector<glm::vec3> stack;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 20; ++j)
            stack.push_back({(i - 4.5f) * 1.2f, 2.0f + j * 1.2f, 22.0f});
    for (const glm::vec3& p : stack)
        addBall(p, "Ball");
    addBall({0, 2, 300}, "Ball");       // far down the road: not part of the shot
    addBall({30, 40, 22}, "Untagged");  // not a ball
    engine::GameObject* camObject = engine::GameObject::Create("FinishCam");
    camObject->transform()->SetPositionAndRotation({0, 15, -12},
                                                   glm::quat(glm::radians(glm::vec3(20, 0, 0))));
    camObject->AddComponent<engine::VirtualCamera>()->priority = 20;
    auto* framing = camObject->AddComponent<FramingCameraBehaviour>();
    framing->Focus = focus->transform();
    framing->MinDistance = 10.0f;
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    camera_ = main->AddComponent<engine::Camera>();
    test_.Step(60);
    // The four corners: index 0 is bottom left, 19 top left, 180 bottom right and 199 top right.
    for (const glm::vec3& p : {stack.front(), stack.back(), stack[19], stack[180]})
        EXPECT_TRUE(OnScreen(p, "stack corner"));
    EXPECT_LT(framing->GetDistance(), 80.0f) << "the far ball and the untagged object do not count";
    const float tall = framing->GetDistance();
    // The stack drains: the camera closes in again, never nearer than its minimum.
    for (engine::MeshRenderer* r : std::vector<engine::MeshRenderer*>(engine::MeshRenderer::All()))
        if (r->transform()->position().y > 6.0f) r->gameObject()->SetActive(false);
    // Everything above y = 6 is now off, which leaves rows 0 to 3 at heights 2 to 5.6, 40 of the
    // 200 balls. The far ball at height 2 is still on, so it must go on being ignored for the
    // camera to close in.
    test_.Step(60);
    EXPECT_LT(framing->GetDistance(), tall - 5.0f);
    EXPECT_GE(framing->GetDistance(), 10.0f);
    // The render system is a local that goes before the fixture's world does, so the loop must let
    // go of it first.
    test_.loop().RemoveSystem(&render);
}

}  // namespace
}  // namespace drapa
