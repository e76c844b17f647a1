// SimplePool, its containers and GlobalPool.
#include <gtest/gtest.h>

#include "core/GlobalPool.h"
#include "core/ISpawnable.h"
#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "testkit/TestWorld.h"

using namespace drapa;
using engine::GameObject;

namespace {

// Checks how pools hand out and take back clones of a single template. Ball counts its awake,
// spawn and despawn hooks, which lets a test tell a reused instance from a new one. The pools and
// their containers are reached through static calls, so the fixture resets them before it creates
// the template. SimplePool is keyed by prefab and returns the latest object put back, whereas
// GlobalPool is keyed by a string and returns the earliest.
struct Ball : engine::Component, ISpawnable {
    int spawns = 0, despawns = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        SingletonRegistry::ResetAll();
        SimplePool::Reset();
        SimplePoolContainersManager::ResetContainers();
        prefab = tw.world().CreateTemplate("Ball");
        prefab->AddComponent<Ball>();
    }
    // The destructor body runs before the members are destroyed, so the pool is emptied while the
    // test world still exists.
    ~PoolTest() override { SimplePool::Reset(); }
    testkit::TestWorld tw;
    GameObject* prefab;
};

TEST_F(PoolTest, EmptyPoolInstantiatesAndReturnedInstanceIsReusedLastInFirstOut) {
    GameObject* a = SimplePool::Spawn(prefab);
    GameObject* b = SimplePool::Spawn(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetComponent<Ball>()->spawns, 1);
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->GetComponent<Ball>()->despawns, 1);
    // a went back first and b second, so b comes out first and takes the new position; the next
    // spawn yields a.
    EXPECT_EQ(SimplePool::Spawn(prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0)), b);
    EXPECT_EQ(SimplePool::Spawn(prefab), a);
    EXPECT_FLOAT_EQ(b->transform()->position().z, 3.0f);
    // Two spawns, the creation and the reuse, but a single awake.
    EXPECT_EQ(a->GetComponent<Ball>()->spawns, 2);
    EXPECT_EQ(a->GetComponent<Ball>()->awakes, 1) << "reuse does not re-awake";
}

TEST_F(PoolTest, DespawningTwiceLogsOnceAndDoesNotStackTwice) {
    GameObject* a = SimplePool::Spawn(prefab);
    SimplePool::Despawn(a);
    SimplePool::Despawn(a);
    EXPECT_EQ(tw.log.Count("Ball(Clone) is despawned!"), 1);
    EXPECT_EQ(SimplePool::Spawn(prefab), a);
    // If the second Despawn had stacked a again, this spawn would hand out a once more and two
    // users would share one object.
    EXPECT_NE(SimplePool::Spawn(prefab), a);
}

TEST_F(PoolTest, ForeignObjectIsDestroyedWithALogLine) {
    GameObject* stranger = GameObject::Create("Stranger");
    // The Ref reads as empty once the object is gone, which the raw pointer could not tell.
    engine::Ref<GameObject> ref = stranger;
    SimplePool::Despawn(stranger);
    tw.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(tw.log.Contains("Object 'Stranger' wasn't spawned from a pool. Destroying it instead."));
}

TEST_F(PoolTest, PreloadMakesInactiveMembersWithoutCreationHooksAndKeepsTemplateState) {
    GameObject* holder = GameObject::Create("Holder");
    SimplePool::Preload(prefab, holder->transform(), 4);
    EXPECT_EQ(holder->transform()->childCount(), 4);
    EXPECT_TRUE(prefab->activeSelf());
    auto* first = holder->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(first->activeSelf());
    // Preloaded members have not been awake yet; the first spawn activates one and only then runs
    // its Awake. That spawn takes the last child, index 3 of 4, as the pool is last in, first out.
    EXPECT_EQ(first->GetComponent<Ball>()->awakes, 0);
    GameObject* spawned = SimplePool::Spawn(prefab, holder->transform());
    EXPECT_EQ(spawned, holder->transform()->GetChild(3)->gameObject());
    EXPECT_EQ(spawned->GetComponent<Ball>()->awakes, 1);
    SimplePool::Preload(nullptr, holder->transform(), 2);
    EXPECT_TRUE(tw.log.Contains("SimplePool.Preload"));
}

TEST_F(PoolTest, AfterDestroyAllPoolsSpawningSkipsDestroyedEntriesAndMakesNewOnes) {
    GameObject* managerObject = GameObject::Create("Pools");
    auto* manager = managerObject->AddComponent<SimplePoolContainersManager>();
    EXPECT_EQ(SimplePoolContainersManager::Instance(), manager);
    manager->PreloadWithContainer(prefab, 3);
    engine::Transform* container = manager->GetPoolContainer(prefab);
    EXPECT_EQ(container->gameObject()->name(), "BallContainer");
    EXPECT_EQ(container->parent(), managerObject->transform());
    EXPECT_EQ(container->childCount(), 3);
    // Destroys the three pooled balls. The spawn below must not hand out one of them, so it has to
    // produce a live object.
    manager->DestroyAllPools();
    tw.Step();
    GameObject* fresh = SimplePool::Spawn(prefab);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_NE(manager->GetPoolContainer(prefab), nullptr) << "a new container is made on demand";
}

TEST_F(PoolTest, RefreshPoolsDropsBallsRebuildsContainersAndBallsInOrder) {
    auto* manager = GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
    std::vector<std::string> order;
    // Both hooks are static and capture locals of this test by reference.
    SimplePoolContainersManager::removeAllBalls = [&] { order.push_back("remove"); };
    SimplePoolContainersManager::refreshBalls = [&] {
        order.push_back("refresh");
        manager->PreloadWithContainer(prefab, 1);
    };
    manager->PreloadWithContainer(prefab, 2);
    manager->RefreshPools();
    tw.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"remove", "refresh"}));
    // Two balls were preloaded before the refresh and one during it. A count of 1 shows that the
    // container was rebuilt; adding to the old one would give 3.
    EXPECT_EQ(manager->GetPoolContainer(prefab)->childCount(), 1);
    // Cleared before order and manager go out of scope, otherwise a later refresh would call into
    // dead locals.
    SimplePoolContainersManager::removeAllBalls = nullptr;
    SimplePoolContainersManager::refreshBalls = nullptr;
}

TEST_F(PoolTest, GlobalPoolIsFirstInFirstOutPerKeyAndSkipsDestroyed) {
    GlobalPool<GameObject>::Reset();
    GameObject* a = GlobalPool<GameObject>::Get("fx", prefab);
    GameObject* b = GlobalPool<GameObject>::Get("fx", prefab);
    GameObject* c = GlobalPool<GameObject>::Get("fx", prefab);
    int pooled = 0;
    GlobalPool<GameObject>::Pool("fx", a, [&](GameObject*) { ++pooled; });
    GlobalPool<GameObject>::Pool("fx", b);
    GlobalPool<GameObject>::Pool("fx", c);
    // a is destroyed while it waits at the front of the queue, so the next Get passes over it and
    // returns b.
    tw.world().DestroyImmediate(a);
    EXPECT_EQ(GlobalPool<GameObject>::Get("fx", prefab), b);
    // Nothing was pooled under this key, so a new clone is made and c stays queued under "fx".
    EXPECT_EQ(GlobalPool<GameObject>::Get("other", prefab)->name(), "Ball(Clone)");
    int got = 0;
    EXPECT_EQ(GlobalPool<GameObject>::Get("fx", prefab, [&](GameObject*) { ++got; }), c);
    // The callbacks are optional and run once for the call they are passed to: one for pooling a,
    // one for getting c.
    EXPECT_EQ(pooled, 1);
    EXPECT_EQ(got, 1);
    GlobalPool<GameObject>::Reset();
}

}  // namespace
