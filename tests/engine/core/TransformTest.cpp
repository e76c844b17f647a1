// Transform: placement, hierarchy and Euler angles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Each axis gets its own non-fatal check with an absolute tolerance, so one failure still lets the
// other two report. Taking glm::vec3 by value lets tests pass brace lists such as {1, 0, 0} as the
// expected vector.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so the world exists before the body creates
    // its first GameObject and goes away after the body ends.
    testkit::TestWorld tw;
};

TEST_F(TransformTest, AxesFollowTheLeftHandedConvention) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetEulerAngles({0, 90, 0});  // turn right
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->right(), {0, 0, -1});
    // A positive pitch of 90 swings forward from +Z to -Y, so positive X angles look down.
    t->SetEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(t->forward(), {0, -1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // The angles 300 and 350 check values that may come back in another form, such as -60 and -10.
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 180, 0}, {300, 10, 350}, {0, 270, 90}};
    for (glm::vec3 e : cases) {
        glm::quat q = QuatFromEuler(e);
        glm::quat back = QuatFromEuler(EulerFromQuat(q));
        // One rotation has many Euler triples, and q and -q describe the same turn. The
        // quaternions are therefore compared instead of the angles, and the absolute dot product
        // is 1 for either sign.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* a = GameObject::Create("A")->transform();
    a->SetPosition({1, 2, 3});
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 2, 3});
    // The parent doubles everything beneath it, so keeping a world scale of 1 means the local
    // scale has to become 0.5.
    ExpectNear(a->lossyScale(), {1, 1, 1});
    Transform* b = GameObject::Create("B")->transform();
    b->SetPosition({1, 0, 0});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    ExpectNear(b->position(), {10, 0, -2});  // local +X is world -Z, doubled
    parent->SetPosition({0, 0, 0});
    ExpectNear(b->position(), {0, 0, -2});  // children follow a moved parent
    // The parent's move by -10 in X has carried this child from {1, 2, 3} to {-9, 2, 3}, so the
    // round trip runs through a matrix that has changed since it was attached.
    ExpectNear(a->InverseTransformPoint(a->TransformPoint({1, 2, 3})), {1, 2, 3});
}

// World rotations are cached: every way an ancestor can turn must reach the deepest child, and a
// move alone must leave it as it was.
TEST_F(TransformTest, AChildsWorldRotationFollowsEveryTurnAboveIt) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* other = GameObject::Create("Other")->transform();
    leaf->SetLocalEulerAngles({0, 10, 0});
    const auto yaw = [&] { return leaf->eulerAngles().y; };
    EXPECT_NEAR(yaw(), 10.0f, 1e-3f);

    struct Step {
        const char* what;
        std::function<void()> act;
        float expectedYaw;
    };
    const Step steps[] = {
        {"root turns",
         [&] {
             root->SetEulerAngles({0, 30, 0});
         },
         40.0f},
        {"root moves",
         [&] {
             root->SetPosition({5, 0, 5});
         },
         40.0f},
        {"mid turns after a move",
         [&] {
             mid->SetPosition({1, 0, 0});
             mid->SetLocalEulerAngles({0, 20, 0});
         },
         60.0f},
        {"root turns back", [&] { root->SetLocalRotation(glm::quat(1, 0, 0, 0)); }, 30.0f},
        {"mid is moved under a turned parent",
         [&] {
             other->SetEulerAngles({0, 90, 0});
             mid->SetParent(other, false);
         },
         120.0f},
        {"the leaf turns itself",
         [&] {
             leaf->SetRotation(QuatFromEuler({0, 200, 0}));
         },
         200.0f},
        {"root turns, mid keeps its world turn",
         [&] {
             root->SetEulerAngles({0, 45, 0});
             mid->SetParent(root, true);
         },
         200.0f},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_NEAR(yaw(), step.expectedYaw, 1e-2f) << step.what;
        // The matrix and the rotation agree.
        ExpectNear(leaf->forward(), glm::vec3(leaf->localToWorldMatrix() * glm::vec4(0, 0, 1, 0)));
    }
}

// A moved transform keeps the point it was last asked for until the next change; every change of
// its own or above it must reach that point. A chain asked before and after every step must agree
// to the bit with a new chain that took the same steps and is asked only once.
TEST_F(TransformTest, APointAskedForBeforeTheMatrixFollowsEveryChangeAboveIt) {
    struct Chain {
        Transform* root;
        Transform* mid;
        Transform* leaf;
        Transform* other;
    };
    auto make = [](const char* prefix) {
        const std::string p = prefix;
        Chain c;
        c.root = GameObject::Create(p + "Root")->transform();
        c.mid = GameObject::Create(p + "Mid", c.root)->transform();
        c.leaf = GameObject::Create(p + "Leaf", c.mid)->transform();
        c.other = GameObject::Create(p + "Other")->transform();
        c.other->SetPosition({-3, 1, 2});
        return c;
    };
    Chain asked = make("A");
    const std::pair<const char*, std::function<void(Chain&)>> steps[] = {
        {"the leaf moves",
         [](Chain& c) {
             c.leaf->SetLocalPosition({1, 2, 3});
         }},
        {"the leaf moves twice",
         [](Chain& c) {
             c.leaf->SetLocalPosition({1, 2, 4}), c.leaf->SetLocalPosition({0.5f, 2, 4});
         }},
        {"the root moves",
         [](Chain& c) {
             c.root->SetPosition({5, 0, 5});
         }},
        {"the leaf, then the mid",
         [](Chain& c) {
             c.leaf->SetLocalPosition({2, 0, 1}), c.mid->SetLocalPosition({0, 1, 0});
         }},
        {"the root turns",
         [](Chain& c) {
             c.root->SetEulerAngles({0, 30, 0});
         }},
        {"the mid grows",
         [](Chain& c) {
             c.mid->SetLocalScale({2, 2, 2});
         }},
        {"the mid moves to another parent", [](Chain& c) { c.mid->SetParent(c.other, false); }},
        {"the old root moves, nothing follows",
         [](Chain& c) {
             c.root->SetPosition({9, 9, 9});
         }},
        {"the new root turns",
         [](Chain& c) {
             c.other->SetEulerAngles({10, 0, 0});
         }},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].first);
        (void)asked.leaf->position();
        (void)asked.mid->position();
        (void)asked.leaf->worldToLocalMatrix();
        (void)asked.mid->worldToLocalMatrix();
        steps[i].second(asked);
        const glm::vec3 after = asked.leaf->position();
        EXPECT_EQ(asked.leaf->position(), after) << "asked twice";
        Chain fresh = make("B");
        for (std::size_t j = 0; j <= i; ++j)
            steps[j].second(fresh);
        EXPECT_EQ(after, fresh.leaf->position());
        EXPECT_EQ(asked.mid->position(), fresh.mid->position());
        // The inverse kept from before the step follows it too (placing in world space reads it).
        EXPECT_EQ(asked.leaf->worldToLocalMatrix(), glm::inverse(fresh.leaf->localToWorldMatrix()));
        EXPECT_EQ(asked.mid->worldToLocalMatrix(), glm::inverse(fresh.mid->localToWorldMatrix()));
    }
    // Once the matrix is built, the point is the matrix's.
    ExpectNear(asked.leaf->position(), glm::vec3(asked.leaf->localToWorldMatrix()[3]), 1e-5f);
}

TEST_F(TransformTest, TheRotationAndScaleVersionMovesWithEveryTurnScaleAndReparentAbove) {
    // A mirror that reads the scale again only when the number moved, the way the physics does,
    // must always hold the scale a fresh walk up the chain gives, whatever was asked for in between.
    Transform* root = GameObject::Create("Root")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* chain[] = {root, mid, leaf, other};
    glm::vec3 kept = leaf->lossyScale();
    uint32_t keptAt = leaf->rotationScaleVersion();
    uint32_t seed = 9;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 4000; ++step) {
        Transform* t = chain[next(4)];
        const float v = 0.5f + 0.25f * float(next(7));
        switch (next(6)) {
            case 0: t->SetLocalPosition({v, 0.0f, v}); break;
            case 1: t->SetPosition({0.0f, v, 0.0f}); break;
            case 2: t->SetLocalRotation(QuatFromEuler({0.0f, 30.0f * v, 0.0f})); break;
            case 3: t->SetLocalScale({v, 1.0f, v}); break;
            case 4: leaf->SetParent(next(3) == 0 ? other : next(2) ? mid : nullptr, next(2) == 0); break;
            default: (void)chain[next(4)]->position(); break;  // some other reader cleans part of the chain
        }
        if (next(3) != 0) continue;  // the mirror does not look every step
        if (leaf->rotationScaleVersion() != keptAt) {
            keptAt = leaf->rotationScaleVersion();
            kept = leaf->lossyScale();
        }
        (void)leaf->position();
        (void)leaf->rotation();
        glm::vec3 walked = leaf->localScale();
        for (Transform* p = leaf->parent(); p; p = p->parent())
            walked *= p->localScale();
        ASSERT_EQ(kept, walked) << "step " << step;
    }
}

TEST_F(TransformTest, HierarchyOrderFindAndCycles) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* a = GameObject::Create("A", root)->transform();
    Transform* b = GameObject::Create("B", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", b)->transform();
    // A Find path starts below the object it is called on, while Path() at the end of this test
    // includes the root's own name.
    EXPECT_EQ(root->Find("B/Leaf"), leaf);
    EXPECT_EQ(root->Find("B/Nope"), nullptr);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(5), nullptr);
    root->SetParent(leaf);  // would make a cycle: refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(leaf->Path(), "Root/B/Leaf");
    EXPECT_TRUE(leaf->IsChildOf(root));
    EXPECT_FALSE(a->IsChildOf(b));
}

}  // namespace
