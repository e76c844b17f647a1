// Component lookups by base class and by interface, through the per-type cast cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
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

// The lookups by type give what a walk of every object would, in its order, through inactive objects,
// components marked for destruction, destroyed objects and slots reused by newer objects.
TEST(ComponentLookupTest, LookupsByTypeAgreeWithAWalkOfTheWorld) {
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
    // A destroyed object frees its slot; the next object takes it and so comes first in the walk.
    tw.world().Destroy(objects[0]);
    tw.Step();
    GameObject* reborn = GameObject::Create("Reborn");
    auto* rebornPlain = reborn->AddComponent<Plain>();
    reborn->AddComponent<Derived>();
    GameObject* newest = GameObject::Create("Newest");
    newest->AddComponent<Plain>();

    for (const bool inactive : {false, true}) {
        SCOPED_TRACE(inactive ? "with inactive" : "active only");
        const auto [plain, hittable, base] = tw.world().FindObjectsOfTypes<Plain, Hittable, Base>(inactive);
        EXPECT_EQ(plain, tw.world().FindObjectsOfTypeByWalk<Plain>(inactive));
        EXPECT_EQ(hittable, tw.world().FindObjectsOfTypeByWalk<Hittable>(inactive));
        EXPECT_EQ(base, tw.world().FindObjectsOfTypeByWalk<Base>(inactive));
        EXPECT_EQ(plain.size(), inactive ? 6u : 5u);
        ASSERT_FALSE(plain.empty());
        EXPECT_EQ(plain.front(), rebornPlain) << "the reused first slot comes first";
        EXPECT_EQ(tw.world().FindObjectOfType<Plain>(inactive), rebornPlain);
        EXPECT_EQ(tw.world().FindObjectOfType<Other>(inactive),
                  inactive ? objects[3]->GetComponent<Other>() : nullptr);
    }
}

// Caches of what an object holds are keyed on its components version: it must move with every
// change of the list (added, marked destroyed, removed, the object destroyed), never with anything
// else, and never repeat on another object, even one at a reused address.
TEST(ComponentLookupTest, TheComponentsVersionMovesWithEveryChangeOfTheListAndNothingElse) {
    testkit::TestWorld tw;
    World& world = tw.world();
    GameObject* go = GameObject::Create("Go");
    auto* plain = go->AddComponent<Plain>();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    Base* base = nullptr;
    const Step steps[] = {
        {"a component added", [&] { base = go->AddComponent<Base>(); }, true},
        {"one turned off", [&] { plain->SetEnabled(false); }, false},
        {"the object hidden and shown", [&] { go->SetActive(false), go->SetActive(true); }, false},
        {"renamed and reparented",
         [&] { go->SetName("Moved"), go->transform()->SetParent(GameObject::Create("P")->transform()); },
         false},
        {"one marked destroyed", [&] { world.Destroy(base); }, true},
        {"the frame ends and removes it", [&] { tw.Step(); }, true},
        {"another frame", [&] { tw.Step(); }, false},
        {"the object destroyed", [&] { world.Destroy(go); }, true},
    };
    std::vector<uint64_t> seen{go->componentsVersion()};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const uint64_t before = go->componentsVersion();
        s.change();
        EXPECT_EQ(go->componentsVersion() != before, s.moves);
        seen.push_back(go->componentsVersion());
    }
    tw.Step();
    // New objects, some likely at the freed address, start on versions never used before.
    for (int i = 0; i < 8; ++i) {
        const uint64_t v = GameObject::Create("New")->componentsVersion();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), v), 0) << i;
        seen.push_back(v);
    }
}

}  // namespace
