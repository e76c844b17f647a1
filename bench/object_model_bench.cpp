// Object model costs: Instantiate of a 50-object prefab, pool spawn and despawn, Update dispatch
// over 10 000 components, and a whole frame of 2 000 idle objects.
#include <benchmark/benchmark.h>

#include "core/SimplePool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/runtime/EngineLoop.h"

using namespace engine;

namespace {

// Update does a single addition, so a bench over many of these measures mostly the cost of
// reaching them. The reflected fields mix plain numbers with a reference to another object, so
// that copying a prefab has both kinds to deal with.
struct Spinner : Component {
    float angle = 0;
    float speed = 1;
    Ref<Transform> target;
    void Update() override { angle += speed; }
    static void Reflect(TypeBuilder<Spinner>& b) {
        b.Field("angle", &Spinner::angle).Field("speed", &Spinner::speed).Field("target", &Spinner::target);
    }
};

// Overrides nothing, so a frame over such objects shows what the loop costs when no component has
// work to do.
struct Idle : Component {};

// A ball-like template: a root with 49 children in two levels, each with a reflected component.
GameObject* BuildPrefab(World& world) {
    GameObject* root = world.CreateTemplate("Prefab");
    root->AddComponent<Spinner>();
    for (int i = 0; i < 7; ++i) {
        GameObject* mid = GameObject::Create("Mid" + std::to_string(i), root->transform());
        // Points back to the prefab's own root, which gives Instantiate a reference inside the
        // copied tree and not just numbers.
        mid->AddComponent<Spinner>()->target = root->transform();
        for (int j = 0; j < 6; ++j)
            GameObject::Create("Leaf", mid->transform())->AddComponent<Spinner>();
    }
    return root;  // 1 + 7 + 42 = 50 objects
}

void BM_Instantiate50ObjectPrefab(benchmark::State& state) {
    World world;
    GameObject* prefab = BuildPrefab(world);
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab);
        benchmark::DoNotOptimize(copy);
        // Destroyed within the round, so the world does not grow from one round to the next. The
        // measured time therefore covers both making and destroying the copy.
        world.DestroyImmediate(copy);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Instantiate50ObjectPrefab);

void BM_PoolSpawnDespawn(benchmark::State& state) {
    World world;
    // The pool is static and outlives a bench's world, so it is emptied here before use and again
    // at the end, while the objects it was given still exist.
    drapa::SimplePool::Reset();
    GameObject* ball = world.CreateTemplate("Ball");
    ball->AddComponent<Spinner>();
    GameObject* parent = GameObject::Create("Container");
    // Filled ahead of the timing. The loop has only one object out at a time, so the 500 in stock
    // are far more than it needs.
    drapa::SimplePool::Preload(ball, parent->transform(), 500);
    for (auto _ : state) {
        GameObject* obj = drapa::SimplePool::Spawn(ball, parent->transform());
        drapa::SimplePool::Despawn(obj);
    }
    drapa::SimplePool::Reset();
}
BENCHMARK(BM_PoolSpawnDespawn);

void BM_UpdateDispatch10000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i)
        GameObject::Create("S")->AddComponent<Spinner>();
    // Starts are run ahead of the timed loop, so that the rounds measure Update alone.
    world.RunStarts();
    for (auto _ : state)
        world.RunUpdate();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateDispatch10000);

void BM_Frame2000IdleObjects(benchmark::State& state) {
    World world;
    // No system is added to the loop, so the figure is the frame's own cost with 2000 objects in
    // the world.
    EngineLoop loop(world);
    for (int i = 0; i < 2000; ++i)
        GameObject::Create("Idle")->AddComponent<Idle>();
    for (auto _ : state)
        loop.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame2000IdleObjects);

}  // namespace
