// Component lookups by base class and by interface, through the per-type cast cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

struct Hittable {
    virtual ~Hittable() = default;
    virtual int Hit() = 0;
};
struct Base : Component {};
struct Derived : Base, Hittable {
    int Hit() override { return 7; }
};
struct Plain : Component {};
struct Other : Component, Hittable {
    int Hit() override { return 9; }
};

TEST(ComponentLookupTest, FindsByBaseAndInterfaceAndRemembersMisses) {
    testkit::TestWorld tw;
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Plain>();
    auto* d = a->AddComponent<Derived>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Plain>();
    auto* o = b->AddComponent<Other>();
    // Asked twice, so the second answers come from the cache.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(a->GetComponent<Base>(), d);
        EXPECT_EQ(a->GetComponent<Hittable>(), static_cast<Hittable*>(d));
        EXPECT_EQ(a->GetComponent<Hittable>()->Hit(), 7);
        EXPECT_EQ(b->GetComponent<Hittable>()->Hit(), 9);
        EXPECT_EQ(b->GetComponent<Base>(), nullptr);
        EXPECT_EQ(o->GetComponent<Plain>(), b->components()[0].get());
        EXPECT_EQ(tw.world().FindObjectsOfType<Hittable>().size(), 2u);
    }
}

// One walk for several types gives each list exactly as its own walk would: order, inactive objects
// and components already marked for destruction included.
TEST(ComponentLookupTest, SeveralTypesInOneWalkMatchOneWalkEach) {
    testkit::TestWorld tw;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("O" + std::to_string(i));
        if (i % 2 == 0) go->AddComponent<Plain>();
        go->AddComponent<Derived>();
        if (i % 3 == 0) go->AddComponent<Other>();
        if (i == 2) go->AddComponent<Plain>();  // two of one type on one object
        objects.push_back(go);
    }
    objects[1]->SetActive(false);
    GameObject* child = GameObject::Create("Child", objects[3]->transform());
    child->AddComponent<Plain>();
    objects[3]->SetActive(false);  // the child is inactive in the hierarchy only
    tw.world().Destroy(objects[4]->GetComponent<Derived>());
    for (const bool inactive : {false, true}) {
        SCOPED_TRACE(inactive ? "with inactive" : "active only");
        const auto [plain, hittable, base] = tw.world().FindObjectsOfTypes<Plain, Hittable, Base>(inactive);
        EXPECT_EQ(plain, tw.world().FindObjectsOfType<Plain>(inactive));
        EXPECT_EQ(hittable, tw.world().FindObjectsOfType<Hittable>(inactive));
        EXPECT_EQ(base, tw.world().FindObjectsOfType<Base>(inactive));
        EXPECT_EQ(plain.size(), inactive ? 5u : 4u);
        EXPECT_EQ(base.size(), inactive ? 5u : 3u);
    }
}

}  // namespace
