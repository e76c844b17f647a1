// Stay contacts go only to receivers that override a stay hook: the reflection marks those types
// (an override in the type, in a base between it and the receiver interface, beside overloads of the
// same name), and a receiver added to or removed from an object in the middle of a contact is heard
// from the next step on, exactly as if every receiver were called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "testkit/TestWorld.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace physics_test {
namespace {

using namespace engine;

struct Deaf : Component, ContactReceiver {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};
struct TriggerListener : Component, ContactReceiver {
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
struct InheritsTheListener : TriggerListener {};
struct CollisionListener : Component, ContactReceiver {
    int stays = 0;
    void OnCollisionStay(const Collision&) override { ++stays; }
};
// A listening base that is not a component, and a same-named overload beside the override.
struct ListeningMixin : ContactReceiver {
    void OnTriggerStay(Collider&) override {}
};
struct FromAMixin : Component, ListeningMixin {};
struct Overloaded : Component, ContactReceiver {
    void OnTriggerStay(GameObject*) {}
    void OnTriggerStay(Collider&) override {}
};
struct NotAReceiver : Component {};

TEST(StayHooksTest, TheReflectionMarksTheTypesThatOverrideAStayHook) {
    struct Case {
        const char* name;
        uint32_t hooks;
        uint32_t expected;
    };
    const uint32_t both = kHookTriggerStay | kHookCollisionStay;
    const Case cases[] = {
        {"Deaf", TypeOf<Deaf>().hooks & both, 0},
        {"TriggerListener", TypeOf<TriggerListener>().hooks & both, kHookTriggerStay},
        {"InheritsTheListener", TypeOf<InheritsTheListener>().hooks & both, kHookTriggerStay},
        {"CollisionListener", TypeOf<CollisionListener>().hooks & both, kHookCollisionStay},
        {"FromAMixin", TypeOf<FromAMixin>().hooks & both, kHookTriggerStay},
        {"Overloaded", TypeOf<Overloaded>().hooks & both, kHookTriggerStay},
        {"NotAReceiver", TypeOf<NotAReceiver>().hooks & both, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hooks, c.expected) << c.name;
}

struct StayWorld : ::testing::Test {
    testkit::TestWorld tw;
    PhysicsSystem physics;
    StayWorld() { tw.loop().AddSystem(&physics); }
    ~StayWorld() override { tw.loop().RemoveSystem(&physics); }
};

TEST_F(StayWorld, AListenerAddedOrRemovedMidContactIsHeardFromTheNextStepOn) {
    GameObject* gate = GameObject::Create("Gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    auto* deaf = gate->AddComponent<Deaf>();
    GameObject* head = GameObject::Create("Head");
    head->AddComponent<Rigidbody>()->SetIsKinematic(true);
    head->AddComponent<SphereCollider>()->SetIsTrigger(true);

    tw.Step(5);
    EXPECT_EQ(deaf->enters, 1) << "the other hooks still reach a receiver without stay hooks";
    // Heard on the head's object and on the gate's, each from the step after it came.
    auto* onHead = head->AddComponent<TriggerListener>();
    tw.Step(5);
    const int headStays = onHead->stays;
    EXPECT_GE(headStays, 3);
    auto* onGate = gate->AddComponent<InheritsTheListener>();
    tw.Step(5);
    EXPECT_GE(onGate->stays, 3);
    EXPECT_GE(onHead->stays, headStays + 3);
    // Gone again: the object stops being asked, and the other side still hears.
    Destroy(onGate);
    tw.Step(5);
    EXPECT_GE(onHead->stays, headStays + 6);
    // A second listener of the same object, added late, hears as many stays as the first from then on.
    auto* second = head->AddComponent<TriggerListener>();
    const int before = onHead->stays;
    tw.Step(6);
    EXPECT_EQ(second->stays, onHead->stays - before);
    EXPECT_GE(second->stays, 4);
}

TEST_F(StayWorld, AColliderMovedUnderAListeningBodyIsHeardByItOnceBackOn) {
    // No component list changes here: only the collider's body does.
    GameObject* gate = GameObject::Create("Gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    GameObject* deafBody = GameObject::Create("DeafBody");
    deafBody->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* listeningBody = GameObject::Create("ListeningBody");
    listeningBody->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* ears = listeningBody->AddComponent<TriggerListener>();
    GameObject* sensor = GameObject::Create("Sensor", deafBody->transform());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    tw.Step(5);
    ASSERT_EQ(ears->stays, 0);
    sensor->SetActive(false);
    sensor->transform()->SetParent(listeningBody->transform(), false);
    sensor->SetActive(true);
    tw.Step(5);
    EXPECT_GE(ears->stays, 3);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The server leaves out the stays of a pair only while neither shape listens to that kind of stay;
// begins and ends are always reported.
TEST(StayListenersTest, AStayIsReportedWhileEitherShapeListensToItsKind) {
    ServerFixture f;
    const ShapeId gate = f.StaticBox({0, 0, 0}, {2, 2, 2}, 0, true);
    ShapeId sensor;
    const BodyId body = f.DynamicSphere({0, 0, 0}, 0.5f, &sensor);
    f.server.SetUseGravity(body, false);
    const std::uint8_t none = 0, trigger = PhysicsServer::kStayTrigger,
                       collision = PhysicsServer::kStayCollision;
    struct Case {
        std::uint8_t gate, sensor;
        bool stays;
    };
    const Case cases[] = {
        {trigger | collision, trigger | collision, true},
        {none, none, false},
        {trigger, none, true},
        {none, trigger, true},
        {collision, none, false},
        {none, collision, false},
    };
    f.StepOnce();
    ASSERT_STREQ(PhaseName(f.Between(gate, sensor)), "B");
    for (const Case& c : cases) {
        f.server.SetShapeStayListeners(gate, c.gate);
        f.server.SetShapeStayListeners(sensor, c.sensor);
        f.StepOnce();
        EXPECT_STREQ(PhaseName(f.Between(gate, sensor)), c.stays ? "S" : "-")
            << "gate " << int(c.gate) << ", sensor " << int(c.sensor);
    }
    f.server.SetShapeStayListeners(gate, none);
    f.server.SetShapeStayListeners(sensor, none);
    f.server.SetBodyPose(body, {0, 10, 0}, glm::quat(1, 0, 0, 0));
    f.StepOnce();
    EXPECT_STREQ(PhaseName(f.Between(gate, sensor)), "E") << "an end is heard without stay listeners";
}

}  // namespace
}  // namespace physics_test
