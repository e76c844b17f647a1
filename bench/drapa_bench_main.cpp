// drapa-bench: the game's hot path. A drapa of W columns x L balls runs down a straight road past
// 200 static trigger boxes on a layer the balls ignore, with a sideways input sweep, for F frames of
// 1/60 s; prints the mean ms per frame of all game work and the peak memory.
// Depends on the player code, the physics system and the frame loop.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/EngineLoop.h"
#include "engine/runtime/Time.h"
#include "game/flow/LevelManager.h"
#include "game/player/BallBehaviour.h"
#include "game/player/ColumnBehaviour.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/DrapaController.h"
#include "game/player/DrapaPositioner.h"
#include "game/player/DrapaResizer.h"
#include "game/player/HeadBehaviour.h"
#include "game/player/PhysicalBallBehaviour.h"
#include "game/player/PlayerLayers.h"

using namespace drapa;

namespace {
// Takes two forms: "W=12", where the number follows the key directly, or "--width 12" as two
// arguments. The first match wins. A long key in last place has no value after it and leaves the
// fallback, and text that is not a number becomes 0 through atoi.
int ArgValue(int argc, char** argv, const char* key, const char* longKey, int fallback) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], key, std::strlen(key)) == 0) return std::atoi(argv[i] + std::strlen(key));
        if (std::strcmp(argv[i], longKey) == 0 && i + 1 < argc) return std::atoi(argv[i + 1]);
    }
    return fallback;
}
}  // namespace

int main(int argc, char** argv) {
    // The defaults make 30 x 50 = 1500 balls over 1200 frames, which is 20 s of game time.
    const int W = ArgValue(argc, argv, "W=", "--width", 30);
    const int L = ArgValue(argc, argv, "L=", "--length", 50);
    const int F = ArgValue(argc, argv, "F=", "--frames", 1200);

    engine::World world;
    engine::EngineLoop loop(world);
    engine::PhysicsSystem physics;
    loop.AddSystem(&physics);
    // Fixed steps and frames do not line up: six frames of 1/60 s cover 0.1 s, the span of five
    // steps. Single frames therefore differ in physics work, and the mean over many frames evens
    // this out.
    engine::Time::SetFixedDeltaTime(0.02f);
    SingletonRegistry::ResetAll();
    SimplePool::Reset();

    engine::GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
    auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();

    // Ball and column are templates built by hand in place of prefab files; the drapa gets them
    // through its BallTemplate and ColumnTemplate fields.
    engine::GameObject* ball = world.CreateTemplate("Ball");
    ball->SetLayer(PlayerLayers::Player());
    ball->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    ball->AddComponent<BallBehaviour>();
    ball->AddComponent<PhysicalBallBehaviour>();
    engine::GameObject* column = world.CreateTemplate("Column");
    auto* col = column->AddComponent<ColumnBehaviour>();
    engine::GameObject* head = engine::GameObject::Create("Head", column->transform());
    head->SetLayer(PlayerLayers::PlayerHead());
    // Gravity is off so that the physics does not pull the head down.
    head->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    head->AddComponent<engine::SphereCollider>();
    // The column reaches its head through this field, so it has to be filled in by hand here.
    col->Head = head->AddComponent<HeadBehaviour>();

    // Trigger boxes along the road on Default, which the balls' contact handler ignores.
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* box = engine::GameObject::Create("Box" + std::to_string(i));
        // Five lanes at x = -12, -6, 0, 6 and 12, with a box every 5 units along z, from 10 for
        // the first to 1005 for the last.
        box->transform()->SetPosition({float(i % 5) * 6.0f - 12.0f, 0.5f, 10.0f + float(i) * 5.0f});
        auto* c = box->AddComponent<engine::BoxCollider>();
        c->SetIsTrigger(true);
    }

    engine::GameObject* level = engine::GameObject::Create("Level");
    engine::GameObject* go = engine::GameObject::Create("Drapa", level->transform());
    // Stays inactive until the sizes, templates and road width are set, so that activation finds
    // them all filled in.
    go->SetActive(false);
    auto* d = go->AddComponent<DrapaBehaviour>();
    go->AddComponent<DrapaResizer>();
    go->AddComponent<DrapaPositioner>();
    auto* ctrl = go->AddComponent<DrapaController>();
    d->StartWidth = W;
    d->StartLength = L;
    d->SnakeRadius = 1.4f;
    d->ColumnTemplate = column;
    d->BallTemplate = ball;
    // Wide enough for all columns at the 1.4 set as SnakeRadius, plus 10 units for the sideways
    // sweep: 30 columns give 1.4 * 30 + 10 = 52.
    ctrl->RoadWidth = 1.4f * float(W) + 10.0f;
    go->SetActive(true);
    // One frame before the level starts and one after it, both outside the timing, keep the set-up
    // work out of the mean.
    loop.Frame(1.0f / 60.0f);
    lm->StartLevel();
    loop.Frame(1.0f / 60.0f);

    const float dt = 1.0f / 60.0f;
    double total = 0.0;
    for (int f = 0; f < F; ++f) {
        // A sine sweep with a period of about 126 frames, or 2.1 s. The input is given before the
        // clock is read, so only the frame itself is timed.
        ctrl->OnInputMove({0.02f * std::sin(float(f) * 0.05f), 0.0f});
        const auto t0 = std::chrono::steady_clock::now();
        loop.Frame(dt);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("balls=%d\n", d->GetBallsCount());
    std::printf("drapa_z=%.2f\n", double(go->transform()->position().z));
    // Linux reports ru_maxrss in KiB, so dividing by 1024 gives MiB. It is the peak of the whole
    // process, set-up included.
    std::printf("drapa-bench W=%d L=%d frames=%d ms_per_frame=%.3f peak_rss_mb=%ld\n", W, L, F, total / F,
                ru.ru_maxrss / 1024);
    return 0;
}
