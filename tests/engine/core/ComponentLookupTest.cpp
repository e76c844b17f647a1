// Component lookups by base class and by interface, through the per-type cast cache.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "testkit/TestWorld.h"

using namespace engine;

namespace {

// Objects with different component mixes are searched by concrete type, base class and interface,
// and each answer is checked twice. Hittable is not a Component, so the lookup has to reach it
// from the component's real type.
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
        // Hittable is the second base of Derived, so its address differs from the Component part
        // and the lookup must return the adjusted pointer.
        EXPECT_EQ(a->GetComponent<Hittable>(), static_cast<Hittable*>(d));
        EXPECT_EQ(a->GetComponent<Hittable>()->Hit(), 7);
        EXPECT_EQ(b->GetComponent<Hittable>()->Hit(), 9);
        // The miss is asked for in both passes too.
        EXPECT_EQ(b->GetComponent<Base>(), nullptr);
        EXPECT_EQ(o->GetComponent<Plain>(), b->components()[0].get());
        EXPECT_EQ(tw.world().FindObjectsOfType<Hittable>().size(), 2u);
    }
}

}  // namespace
