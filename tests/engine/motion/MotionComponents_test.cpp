// Tests for the object layer of motion: Transform tweens ticked by the frame loop, tweens dying with
// their object, game time against real time with the time scale at 0, and the SplinePath and
// SplineFollower components (world space, reflected fields, a run of the path in set seconds).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/motion/MotionTypes.h"
#include "engine/motion/SplineFollower.h"
#include "engine/motion/SplinePath.h"
#include "engine/motion/TransformTweens.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/motion/TweenSystem.h"
#include "engine/runtime/Time.h"
#include "testkit/TestWorld.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every test gets its own world and tween system. Time is global, so it is reset on both sides of
// a test: a time scale of 0 left behind would stop game time in the next one.
class MotionComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        world.loop().AddSystem(&tweens);
    }
    void TearDown() override {
        // The loop was given a plain pointer to tweens, and members die in reverse order, tweens
        // before world. Unhooking here keeps the loop from outliving a system it still lists.
        world.loop().RemoveSystem(&tweens);
        Time::Reset();
    }
    testkit::TestWorld world;
    TweenSystem tweens;
};

TEST_F(MotionComponentsTest, TransformTweensRunOnTheFrameLoop) {
    GameObject* chest = GameObject::Create("Chest");
    Transform& t = *chest->transform();
    t.SetPosition({0, 1, 0});
    int done = 0;
    DOMoveY(t, 4.0f, 0.5f).SetEase(Ease::OutCubic).OnComplete([&] { ++done; });
    DOScale(t, 0.7f, 0.3f);
    DORotate(t, {0, 360, 0}, 0.5f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    world.Step(13);  // 0.26 s of 0.02 s frames: the first frame's tick ran with 0.02 s already
    // At 0.26 of 0.5 s OutCubic gives 1 - 0.48^3 = 0.889, so y is about 3.67 and clears the bound
    // of 3.25. A linear ease would only reach 2.56.
    EXPECT_GT(t.position().y, 1.0f + 3.0f * 0.75f);
    world.Step(13);
    ExpectNear(t.position(), {0, 4, 0}, 1e-5f);
    ExpectNear(t.localScale(), glm::vec3(0.7f), 1e-5f);
    // A full added turn ends at the starting orientation. q and -q are the same rotation, so the
    // sign of the dot product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.runner().CountActive(), 0);
}

TEST_F(MotionComponentsTest, KillAndCompleteByTransform) {
    GameObject* label = GameObject::Create("Label");
    Transform& t = *label->transform();
    int completions = 0;
    DOPunchScale(t, glm::vec3(0.5f), 0.5f, 10, 1.0f).OnComplete([&] { ++completions; });
    DOLocalMove(t, {0, 0, 5}, 1.0f);
    world.Step(3);
    // Both tweens jump to their ends inside the call, with no frame between. A punch ends where it
    // began, so the scale is 1 again, while the move lands on its target. Only the punch carries a
    // callback, hence one completion for two tweens.
    EXPECT_EQ(DOComplete(t), 2);
    ExpectNear(t.localScale(), glm::vec3(1.0f), 1e-6f);
    ExpectNear(t.localPosition(), {0, 0, 5}, 1e-6f);
    EXPECT_EQ(completions, 1);
    DOLocalMoveX(t, 3.0f, 1.0f);
    world.Step(5);
    // The two completed tweens are gone, so the count is 1. Killing leaves x where the last frame
    // put it, which allows the exact comparison below.
    EXPECT_EQ(DOKill(t), 1);
    const float x = t.localPosition().x;
    world.Step(5);
    EXPECT_EQ(t.localPosition().x, x);
}

TEST_F(MotionComponentsTest, DestroyingTheObjectEndsItsTweens) {
    GameObject* icon = GameObject::Create("Icon");
    int completions = 0;
    DOMove(*icon->transform(), {0, 300, 0}, 0.7f).OnComplete([&] { ++completions; });
    DOShakePosition(*icon->transform(), 0.7f, 0.2f, 50, 90.0f, false, true);
    world.Step(2);
    world.world().Destroy(icon);
    world.Step(60);  // the transform is freed; no tween may touch it
    // The 60 frames are 1.2 s, well past the 0.7 s length, so a surviving tween would have
    // finished and raised completions. The object's death counts as a kill, not as a completion.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.runner().CountActive(), 0);
}

TEST_F(MotionComponentsTest, TimeScaleZeroFreezesGameTweensButNotRealTimeOnes) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    DOLocalMoveX(*a->transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    DOLocalMoveX(*b->transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::RealTime);
    int calls = 0;
    // No update type is set, yet the call fires after 0.6 s with the time scale at 0: a delayed
    // call counts real time by default.
    DelayedCall(tweens.runner(), 0.5f, [&] { ++calls; });
    Time::SetTimeScale(0.0f);
    world.Step(30);
    EXPECT_EQ(a->transform()->localPosition().x, 0.0f);
    EXPECT_NEAR(b->transform()->localPosition().x, 0.6f, 1e-4f);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(1.0f);
    // Ten frames of game time give 0.2: the tween resumes where it froze and does not make up the
    // 0.6 s it missed.
    world.Step(10);
    EXPECT_NEAR(a->transform()->localPosition().x, 0.2f, 1e-4f);
}

TEST_F(MotionComponentsTest, SplinePathSamplesInWorldSpace) {
    GameObject* road = GameObject::Create("Road");
    auto* path = road->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, false);
    road->transform()->SetPosition({5, 0, 100});
    road->transform()->SetLocalEulerAngles({0, 90, 0});  // local +Z now points along world +X
    road->transform()->SetLocalScale(glm::vec3(2.0f));
    EXPECT_NEAR(path->CalculateLength(), 60.0, 1e-3);
    // Half of the 60 world units is 30, which the turn lays along world +X from the road's origin.
    // The middle point sits a third of the way, so a fraction counted by points would give x = 25.
    const SplineSample s = path->Evaluate(0.5);
    ExpectNear(s.position, {5 + 30, 0, 100}, 1e-3f);
    ExpectNear(s.forward, {1, 0, 0}, 1e-4f);
    ExpectNear(s.rotation * glm::vec3(0, 0, 1), {1, 0, 0}, 1e-4f);
    EXPECT_NEAR(path->Project({5 + 45, 3, 100}), 0.75, 1e-3);
    // Distances are in world units: 6 of 60 adds 0.1. Taken as local units, 6 of 30 would add 0.2.
    EXPECT_NEAR(path->Travel(0.5, 6.0), 0.6, 1e-6);
    // Changing the fields rebuilds the curve.
    path->points.push_back({0, 0, 40});
    EXPECT_NEAR(path->CalculateLength(), 80.0, 1e-3);
}

TEST_F(MotionComponentsTest, FollowerRunsThePathInItsDurationAndReportsTheEnd) {
    GameObject* lane = GameObject::Create("Lane");
    auto* path = lane->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {3, 0, 20}, {0, 0, 40}}, false);
    GameObject* rider = GameObject::Create("Rider");
    auto* follower = rider->AddComponent<SplineFollower>();
    follower->spline = path;
    follower->followDuration = 3.0f;
    int ends = 0;
    follower->onEndReached.Add([&](FollowEvent e) { ends += e == FollowEvent::ReachedEnd; });
    world.Step(75);
    EXPECT_NEAR(follower->GetPercent(), 0.5, 1e-3);
    ExpectNear(rider->transform()->position(), path->EvaluatePosition(follower->GetPercent()), 1e-4f);
    // The total is now 3.1 s, just past the end, and the extra frames must not report the end
    // again.
    world.Step(80);
    EXPECT_EQ(ends, 1);
    ExpectNear(rider->transform()->position(), {0, 0, 40}, 1e-3f);

    // A destroyed path leaves the follower where it was.
    world.world().Destroy(lane);
    world.Step(2);
    EXPECT_FALSE(follower->spline);
    world.Step(2);
    ExpectNear(rider->transform()->position(), {0, 0, 40}, 1e-3f);
}

TEST_F(MotionComponentsTest, FollowerBySpeedAndCopiedFields) {
    GameObject* road = GameObject::Create("Road");
    auto* path = road->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}, false);
    GameObject* rider = GameObject::Create("Rider");
    auto* follower = rider->AddComponent<SplineFollower>();
    follower->spline = path;
    follower->followSpeed = 15.0f;
    world.Step(100);  // 2 s
    // 15 units a second for 2 s is 30. The tolerance is a little over one frame's travel, 15 *
    // 0.02 = 0.3.
    EXPECT_NEAR(rider->transform()->position().z, 30.0f, 0.35f);

    GameObject* copy = Instantiate(rider);
    auto* copied = copy->GetComponent<SplineFollower>();
    ASSERT_NE(copied, nullptr);
    // The path is outside the copied object, so the copy keeps pointing at the same one instead of
    // getting its own.
    EXPECT_EQ(copied->spline.Get(), path);
    EXPECT_EQ(copied->followSpeed, 15.0f);
    GameObject* roadCopy = Instantiate(road);
    EXPECT_EQ(roadCopy->GetComponent<SplinePath>()->points, path->points);
}

TEST_F(MotionComponentsTest, ComponentsAreKnownByNameWithTheirFields) {
    RegisterMotionTypes();
    const TypeInfo* pathType = TypeRegistry::Find("SplinePath");
    const TypeInfo* followerType = TypeRegistry::Find("SplineFollower");
    ASSERT_NE(pathType, nullptr);
    ASSERT_NE(followerType, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& f : followerType->fields)
        names.push_back(f.name);
    // The comparison is ordered, so adding, renaming or reordering a reflected field fails here,
    // as well as dropping one.
    EXPECT_EQ(names, (std::vector<std::string>{"spline", "followSpeed", "followDuration", "wrapMode",
                                               "follow", "applyRotation", "startPercent"}));
    GameObject* road = GameObject::Create("Road");
    EXPECT_NE(dynamic_cast<SplinePath*>(road->AddComponent(*pathType)), nullptr);
}

}  // namespace
}  // namespace engine
