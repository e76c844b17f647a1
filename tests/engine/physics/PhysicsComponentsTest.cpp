// The physics components in a running world: contacts delivered to the collider's object and to its
// rigid body's object, nothing after a destroy, rigid bodies added and removed at run time, the static
// query helpers, layer masks, and fields set the way prefabs set them.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "testkit/TestWorld.h"

namespace physics_test {
namespace {

using namespace engine;

// Writes what it hears as "<callback> <other object>".
class Recorder : public Component, public ContactReceiver {
public:
    std::vector<std::string> heard;
    // Entry i belongs to entry i of points; its own contacts field is emptied when it is stored.
    std::vector<Collision> collisions;
    std::vector<std::vector<ContactPoint>> points;
    // Lets a test destroy the receiver's object from inside the callback, while the contact is
    // still being delivered.
    bool destroySelfOnEnter = false;
    std::vector<std::string>* sink = nullptr;  // outlives the component, for objects a test destroys

    void OnTriggerEnter(Collider& other) override {
        // Recorded before the destroy, so the entry that caused it is kept.
        Note("TriggerEnter", other);
        if (destroySelfOnEnter) Destroy(gameObject());
    }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Keep("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Keep("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Keep("CollisionExit", c); }

    // Counts exact matches of callback and object name, so "TriggerEnter Gate" does not count an
    // enter from any other object.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard)
            n += h == what;
        return n;
    }

private:
    void Note(const char* what, Collider& other) {
        heard.push_back(std::string(what) + " " + other.gameObject()->name());
        // The sink gets the same text as heard, for tests in which this component is gone by the
        // time they check.
        if (sink) sink->push_back(heard.back());
    }
    // Collision callbacks share this path. The points are copied into their own vector, and the
    // stored collision's contacts is cleared so that tests read them from one place only.
    void Keep(const char* what, const Collision& c) {
        heard.push_back(std::string(what) + " " + c.gameObject->name());
        collisions.push_back(c);
        points.emplace_back(c.contacts.begin(), c.contacts.end());
        collisions.back().contacts = {};
    }
};

// A test world with the physics system added to its loop. Members are destroyed in reverse order,
// so physics goes before tw; the destructor takes it out of the loop first, or the loop would be
// left with a pointer to a dead system.
struct PhysicsWorld : ::testing::Test {
    testkit::TestWorld tw;
    PhysicsSystem physics;
    PhysicsWorld() { tw.loop().AddSystem(&physics); }
    ~PhysicsWorld() override { tw.loop().RemoveSystem(&physics); }

    // Builds an object with a box collider and no rigid body. The size is the full edge length,
    // unlike the half extents that the server fixtures take.
    GameObject* Box(const char* name, glm::vec3 position, glm::vec3 size, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
};

// The sensor's collider sits on a child of the object with the rigid body. Both objects must hear
// about the gate, while the gate hears about the sensor, because the other side is named by its
// collider and not by its body.
TEST_F(PhysicsWorld, TriggerContactsReachTheColliderObjectAndItsBodyObject) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 1}, true);
    auto* gateEars = gate->AddComponent<Recorder>();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetPosition({0, 0, -3});
    head->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* headEars = head->AddComponent<Recorder>();
    GameObject* sensor = GameObject::Create("Sensor", head->transform());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* sensorEars = sensor->AddComponent<Recorder>();
    // The collider has to find the body on its parent; without that link the head would hear
    // nothing.
    ASSERT_EQ(sensor->GetComponent<SphereCollider>()->attachedRigidbody(), head->GetComponent<Rigidbody>());

    for (int frame = 0; frame < 14; ++frame) {
        // The head moves from z = -2.5 to 4.0 and so passes right through the gate, which is only
        // 1 thick, and leaves it again before the loop ends.
        head->transform()->SetPosition({0, 0, -3.0f + 0.5f * static_cast<float>(frame + 1)});
        tw.Step();
    }
    for (Recorder* r : {headEars, sensorEars}) {
        EXPECT_EQ(r->Count("TriggerEnter Gate"), 1);
        EXPECT_GE(r->Count("TriggerStay Gate"), 2);
        EXPECT_EQ(r->Count("TriggerExit Gate"), 1);
        // Checking the first and the last entry as well as the counts shows that nothing arrives
        // before the enter or after the exit.
        EXPECT_EQ(r->heard.front(), "TriggerEnter Gate");
        EXPECT_EQ(r->heard.back(), "TriggerExit Gate");
    }
    EXPECT_EQ(gateEars->Count("TriggerEnter Sensor"), 1);
    EXPECT_EQ(gateEars->Count("TriggerExit Sensor"), 1);
    // The gate gets one call per event, not a second one for the head that also listens on the
    // other side.
    EXPECT_EQ(gateEars->heard.size(), sensorEars->heard.size());
}

TEST_F(PhysicsWorld, CollisionsTellEachSideAboutTheOtherWithItsOwnDirections) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    auto* groundEars = ground->AddComponent<Recorder>();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>();
    Rigidbody* body = ball->AddComponent<Rigidbody>();
    auto* ballEars = ball->AddComponent<Recorder>();
    tw.Step(60);

    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "the body writes back to its transform";
    ASSERT_GE(ballEars->Count("CollisionEnter Ground"), 1);
    ASSERT_GE(groundEars->Count("CollisionEnter Ball"), 1);
    EXPECT_GE(ballEars->Count("CollisionStay Ground"), 10);

    // The first stored collision is the impact itself. Each side sees the other's rigid body,
    // which is null for the ground, and velocity and normal change sign between the two views.
    const Collision& seenByBall = ballEars->collisions.front();
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_GT(seenByBall.relativeVelocity.y, 4.0f);  // the ground's velocity minus the falling ball's
    ASSERT_FALSE(ballEars->points.front().empty());
    EXPECT_GT(ballEars->points.front()[0].normal.y, 0.9f);  // towards the ball

    const Collision& seenByGround = groundEars->collisions.front();
    EXPECT_EQ(seenByGround.rigidbody, body);
    // From the ground's view the velocity is the falling ball's minus its own, so the same impact
    // comes out negative.
    EXPECT_LT(seenByGround.relativeVelocity.y, -4.0f);
    ASSERT_FALSE(groundEars->points.front().empty());
    EXPECT_LT(groundEars->points.front()[0].normal.y, -0.9f);  // towards the ground
}

// Both objects are triggers without a body and still form a pair. The destroyed one must then
// vanish without an exit.
TEST_F(PhysicsWorld, NothingIsHeardFromOrAboutADestroyedObject) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    auto* gateEars = gate->AddComponent<Recorder>();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* ballEars = ball->AddComponent<Recorder>();
    tw.Step(3);
    ASSERT_EQ(gateEars->Count("TriggerEnter Ball"), 1);
    ASSERT_EQ(ballEars->Count("TriggerEnter Gate"), 1);

    // Only the gate's recorder is read from here on, because ballEars points into the object about
    // to be destroyed.
    const std::size_t heardBefore = gateEars->heard.size();
    Destroy(ball);
    tw.Step(5);
    EXPECT_EQ(gateEars->heard.size(), heardBefore) << "no exit, no stay about a destroyed ball";
}

TEST_F(PhysicsWorld, AReceiverThatDestroysItsObjectOnEnterHearsNoMore) {
    Box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* pickup = GameObject::Create("Pickup");
    pickup->AddComponent<SphereCollider>()->SetIsTrigger(true);
    // Both recorders die with the pickup, so what they heard is read from these vectors instead.
    std::vector<std::string> first, second;
    auto* ears = pickup->AddComponent<Recorder>();
    ears->destroySelfOnEnter = true;
    ears->sink = &first;
    // The second receiver sits on the same object and is due the same enter, so its silence shows
    // that delivery stops as soon as the object is destroyed.
    pickup->AddComponent<Recorder>()->sink = &second;
    tw.Step(3);
    EXPECT_EQ(first, std::vector<std::string>{"TriggerEnter Gate"});
    EXPECT_TRUE(second.empty()) << "the object was destroyed by the first receiver";
}

TEST_F(PhysicsWorld, DisablingAColliderEndsItsContactsAndEnablingBeginsThemAgain) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4}, true);
    auto* gateEars = gate->AddComponent<Recorder>();
    GameObject* ball = GameObject::Create("Ball");
    auto* collider = ball->AddComponent<SphereCollider>();
    tw.Step(2);
    collider->SetEnabled(false);
    tw.Step(3);
    collider->SetEnabled(true);
    tw.Step(1);
    // The two steps before the change give enter and stay, the three while disabled give one exit
    // and then silence, and the last step gives the second enter. That makes two enters, one exit
    // and one stay.
    EXPECT_EQ(gateEars->Count("TriggerEnter Ball"), 2);
    EXPECT_EQ(gateEars->Count("TriggerExit Ball"), 1);
    EXPECT_EQ(gateEars->Count("TriggerStay Ball"), 1);
}

TEST_F(PhysicsWorld, ARigidbodyCanComeAndGoManyTimes) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50}, false);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0.5f, 0});
    auto* collider = ball->AddComponent<SphereCollider>();
    collider->SetIsTrigger(true);
    // Repeating the round shows that a collider can change between its own body and none without
    // anything left over from the round before.
    for (int round = 0; round < 25; ++round) {
        // Physical: a solid ball pushed along +X rolls away under the simulation.
        collider->SetIsTrigger(false);
        Rigidbody* body = ball->AddComponent<Rigidbody>();
        body->SetVelocity({5, 0, 0});
        const float startX = ball->transform()->position().x;
        tw.Step(5);
        // The collider existed before the body, so it has to attach to a body added later to the
        // same object.
        ASSERT_EQ(collider->attachedRigidbody(), body) << "round " << round;
        EXPECT_GT(ball->transform()->position().x, startX + 0.2f) << "round " << round;

        // Back in the column: no body, the collider follows the transform again.
        Destroy(body);
        collider->SetIsTrigger(true);
        tw.Step(1);
        EXPECT_EQ(collider->attachedRigidbody(), nullptr);
        // A different place in every round, so a collider still at its previous position cannot
        // pass the check.
        const glm::vec3 placed{static_cast<float>(round), 0.5f, 3.0f};
        ball->transform()->SetPosition(placed);
        tw.Step(1);
        EXPECT_LT(glm::distance(physics.server().GetShapeWorldCenter(collider->shapeId()), placed), 1e-4f);
        // Asks the server too, since the component could have dropped its link while the shape was
        // still tied to a body.
        EXPECT_TRUE(physics.server().GetShapeBody(collider->shapeId()).IsNull());
    }
}

TEST_F(PhysicsWorld, StaticHelpersAnswerForComponents) {
    GameObject* wall = Box("Wall", {0, 0, 10}, {2, 2, 1}, false);
    // The server must see a layer that is set on the object only after its collider was added.
    wall->SetLayer(LayerMask::NameToLayer("Obstacle"));
    tw.Step(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, wall->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, wall->transform());
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    // The same cast as before, but the wall's layer is not in the mask, so nothing is left to hit.
    EXPECT_FALSE(
        Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, LayerMask::GetMask({"Player"})));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::GetMask({"Obstacle", "Player"})));
    const auto found = Physics::OverlapSphere({0, 0, 10}, 0.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], wall->GetComponent<BoxCollider>());

    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    // The value has one bit per layer: 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Player", "PlayerHead"}).value, (1u << 8) | (1u << 9));
    Physics::SetGravity({0, -50, 0});
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -50, 0));
    // The static call has to reach the server of the running system, not just a value kept by the
    // helper class.
    EXPECT_EQ(physics.server().GetGravity(), glm::vec3(0, -50, 0));
}

TEST_F(PhysicsWorld, AColliderWithoutABodyFollowsEveryMoveOfItselfAndItsParents) {
    // Unmoved colliders skip their pose update, so every way of moving one must still reach the server.
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    auto* box = leaf->AddComponent<BoxCollider>();
    // Reads the centre from the server and not from the transform, since the point is whether the
    // move arrived there.
    auto centre = [&] { return physics.server().GetShapeWorldCenter(box->shapeId()); };
    tw.Step(1);
    EXPECT_LT(glm::distance(centre(), glm::vec3(0)), 1e-4f);
    // The moves build on each other. The leaf goes to (1, 0, 0), the root's last position adds 7
    // along Z, and turning the middle by 90 degrees swings the leaf's offset to (0, 0, -1), which
    // gives (0, 0, 6). Re-parenting keeps that world position, and the old root moving to 50 must
    // no longer change it.
    const struct {
        const char* what;
        std::function<void()> move;
        glm::vec3 expected;
    } moves[] = {
        {"the leaf", [&] { leaf->transform()->SetLocalPosition({1, 0, 0}); }, {1, 0, 0}},
        {"the root, twice before a step",
         [&] {
             root->transform()->SetPosition({0, 0, 5});
             root->transform()->SetPosition({0, 0, 7});
         },
         {1, 0, 7}},
        {"the middle, turned", [&] { mid->transform()->SetLocalRotation(QuatFromEuler({0, 90, 0})); }, {0, 0, 6}},
        {"re-parented to the world", [&] { leaf->transform()->SetParent(nullptr, true); }, {0, 0, 6}},
        {"its old root, which no longer carries it", [&] { root->transform()->SetPosition({0, 0, 50}); },
         {0, 0, 6}},
    };
    // The name of the move goes into the failure message, because one loop covers all of them.
    for (const auto& m : moves) {
        m.move();
        tw.Step(1);
        EXPECT_LT(glm::distance(centre(), m.expected), 1e-3f) << m.what;
        tw.Step(1);  // an idle step keeps it there
        EXPECT_LT(glm::distance(centre(), m.expected), 1e-3f) << m.what << ", then idle";
    }
}

TEST_F(PhysicsWorld, CollidersTurnedOffAndOnInAnyOrderAreWhereTheirObjectsAreWhenOn) {
    // The step passes over disabled colliders without looking at them; whichever way one was turned
    // off (its object, a parent, itself), moved meanwhile, or had a neighbour in the list destroyed,
    // it must be in place again in the first step after it is back on.
    GameObject* parent = GameObject::Create("Parent");
    std::vector<GameObject*> balls;
    std::vector<SphereCollider*> colliders;
    for (int i = 0; i < 16; ++i) {
        // Every other ball hangs under the parent, so switching or moving the parent affects half
        // of them and leaves the rest alone.
        GameObject* go = GameObject::Create("Ball", i % 2 ? parent->transform() : nullptr);
        colliders.push_back(go->AddComponent<SphereCollider>());
        balls.push_back(go);
    }
    auto allInPlace = [&](int step) {
        for (std::size_t k = 0; k < balls.size(); ++k) {
            // A collider that is off may be out of date on the server; it is held to its position
            // again only once it and its object are active.
            if (!colliders[k]->isActiveAndEnabled()) continue;
            const glm::vec3 at = physics.server().GetShapeWorldCenter(colliders[k]->shapeId());
            // A fatal check inside a lambda returns from the lambda only, so the loop goes on to
            // the next step after a failure.
            ASSERT_LT(glm::distance(at, balls[k]->transform()->position()), 1e-4f) << "step " << step << ", ball " << k;
        }
    };
    // The first one goes: the last in the list takes its place there.
    tw.Step(1);
    Destroy(balls.front());
    // The two vectors are parallel: what is erased from one must be erased from the other at the
    // same index.
    balls.erase(balls.begin());
    colliders.erase(colliders.begin());
    tw.Step(1);
    // The last ball is the one whose place in the list has just changed, so its move shows whether
    // it is still followed.
    balls.back()->transform()->SetPosition({3, 0, 3});
    tw.Step(1);
    allInPlace(-1);
    // A fixed seed and a small generator make the same sequence in every run, so a failing step
    // can be repeated. Unsigned arithmetic wraps around by definition, and the shift drops the low
    // bits, which repeat after a short period.
    std::uint32_t seed = 5;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 600; ++step) {
        // At least three balls remain because of the check in case 4, so the range handed to next
        // is not zero.
        const std::size_t i = next(std::uint32_t(balls.size()));
        switch (next(6)) {
            // Flips the object's own flag; a ball under an inactive parent stays inactive even
            // when this turns it on.
            case 0: balls[i]->SetActive(!balls[i]->activeSelf()); break;
            case 1: colliders[i]->SetEnabled(!colliders[i]->enabled()); break;
            case 2: parent->SetActive(!parent->activeSelf()); break;
            // Using the step as Z makes every target a new place, so a missed update cannot go
            // unnoticed by matching an older position.
            case 3: parent->transform()->SetPosition({float(next(9)), 0.0f, float(step)}); break;
            case 4:
                if (balls.size() > 3) {
                    Destroy(balls[i]);
                    balls.erase(balls.begin() + std::ptrdiff_t(i));
                    colliders.erase(colliders.begin() + std::ptrdiff_t(i));
                }
                break;
            // Picks from all balls, including those that are off, which is how one gets moved
            // while the step passes over it.
            default: balls[i]->transform()->SetPosition({float(next(7)), float(next(3)), float(step)}); break;
        }
        // One change, one step, one check, so a failure names the step whose change caused it.
        tw.Step(1);
        allInPlace(step);
    }
}

TEST_F(PhysicsWorld, ALayerChangeOfTheObjectReachesItsCollider) {
    // Player balls pass through each other by the game's matrix; a ball moved to another layer does not.
    GameObject* a = GameObject::Create("A");
    a->SetLayer(LayerMask::NameToLayer("Player"));
    a->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* ears = a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("B");
    b->SetLayer(LayerMask::NameToLayer("Player"));
    b->AddComponent<SphereCollider>()->SetIsTrigger(true);
    // Both balls sit at the origin and overlap fully, so the silence comes from the layer matrix
    // alone.
    tw.Step(2);
    EXPECT_TRUE(ears->heard.empty());
    // The collider already exists and nothing moves, so the new layer has to reach the server by
    // itself and open the pair within one step.
    b->SetLayer(LayerMask::NameToLayer("Physical Balls"));
    tw.Step(1);
    EXPECT_EQ(ears->Count("TriggerEnter B"), 1);
}

TEST_F(PhysicsWorld, FieldsLoadAsPrefabsWriteThem) {
    LoadContext ctx;
    auto* go = GameObject::Create("Loaded");
    // Kept inactive while the fields load, so the components become active with their final
    // values, as a loaded prefab would.
    go->SetActive(false);
    auto* sphere = go->AddComponent<SphereCollider>();
    LoadFields(TypeOf<SphereCollider>(), sphere,
               {{"radius", 2.0}, {"isTrigger", true}, {"center", {0, 1, 0}}}, ctx);
    auto* body = go->AddComponent<Rigidbody>();
    LoadFields(TypeOf<Rigidbody>(), body,
               {{"mass", 3.0}, {"isKinematic", true}, {"collisionDetectionMode", "ContinuousSpeculative"}},
               ctx);
    // The message reads the first error only when the check fails, which means that there is one.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(sphere->radius(), 2.0f);
    // No step has run since the activation, so these values must be on the server as soon as the
    // object is active.
    EXPECT_TRUE(physics.server().GetShapeTrigger(sphere->shapeId()));
    EXPECT_EQ(physics.server().GetBodyType(body->bodyId()), BodyType::Kinematic);
    EXPECT_EQ(physics.server().GetCollisionDetection(body->bodyId()),
              CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_FLOAT_EQ(physics.server().GetMass(body->bodyId()), 3.0f);

    LayerMask mask;
    LoadContext maskCtx;
    FieldCodec<LayerMask>::Load(mask, nlohmann::json::array({"Player", "Obstacle"}), maskCtx);
    EXPECT_EQ(mask.value, LayerMask::GetMask({"Player", "Obstacle"}).value);
    FieldCodec<LayerMask>::Load(mask, nlohmann::json::array({"Nowhere"}), maskCtx);
    // Both loads share this context, so a single error shows that the known names gave none and
    // the unknown one was reported once.
    EXPECT_EQ(maskCtx.errors.size(), 1u);
}

}  // namespace
}  // namespace physics_test
