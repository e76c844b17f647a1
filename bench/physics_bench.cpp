// Physics benches: the trigger hot path (1 500 script-moved trigger balls streaming along +Z over 200
// static boxes, 600 frames) on our server, the same scene with every trigger in Bullet's own broadphase
// for comparison, 500 loose rigid balls falling onto a road, and a lane planner's sphere casts. Figures
// are milliseconds per frame or per step (microseconds for the casts), printed as counters. Depends on
// engine/physics and Google Benchmark.
#include <benchmark/benchmark.h>
#include "SourceDir.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsServer.h"

namespace {

using namespace engine;

// Times three scenes frame by frame, each with its own clock so that setup stays out of the
// figure. The two trigger benches share the boxes from BuildScenery and the grid from BallStart,
// then push every ball 0.2 m along +Z per frame, one through PhysicsServer and one through a bare
// Bullet collision world. Positions carry over between iterations, so the frame count is pinned to
// 600. The third bench only steps, as its bodies move under gravity. On the server, layers are
// loaded before their names are looked up.
constexpr int kColumns = 30;
constexpr int kRows = 50;
constexpr int kFrames = 600;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 10.0f;  // m/s along +Z, the drapa's pace
constexpr int kRoadTiles = 150;
constexpr int kObstacles = 50;

// Call this before NameToLayer. The stderr echo is off during the load, which keeps its log lines
// out of the benchmark output, and is on afterwards whatever it was before.
void LoadGameLayers(PhysicsLayers& layers) {
    Log::SetEchoToStderr(false);
    layers.LoadFromFile(std::string(DRAPA_SOURCE_DIR) + "/content/physics/layers.json");
    Log::SetEchoToStderr(true);
}

// Where a formation ball sits at the start: 30 columns 1 m apart, rows 1.4 m apart, resting on the road.
glm::vec3 BallStart(int column, int row) {
    // The height of 0.45 is below the 0.5 radius, so each ball sinks 5 cm into the road, whose top
    // is y = 0, and overlaps it in every frame. Column 0, row 0 starts at x = -15, z = 40; column
    // 29, row 49 at x = 14, z = 40 - 68.6 = -28.6.
    return {static_cast<float>(column) - kColumns * 0.5f, 0.45f, 40.0f - static_cast<float>(row) * 1.4f};
}

struct Scenery {
    glm::vec3 center;
    glm::vec3 half;
    bool road;
};

// 150 road tiles 40 m wide and 4 m long, then 50 obstacle cubes spread over the first 160 m.
std::vector<Scenery> BuildScenery() {
    std::vector<Scenery> boxes;
    for (int i = 0; i < kRoadTiles; ++i) {
        // Tiles meet end to end from z = -42 to 558, well past the z = 160 that the front row
        // reaches after 600 frames.
        boxes.push_back({{0.0f, -0.5f, -40.0f + 4.0f * static_cast<float>(i)}, {20.0f, 0.5f, 2.0f}, true});
    }
    for (int i = 0; i < kObstacles; ++i) {
        // 7 and 30 share no factor, so the first 30 cubes land on 30 different columns, at the x
        // values BallStart uses. Cube 5 gives 35 % 30 = 5, so x = -10, in line with ball column 5.
        const float x = static_cast<float>((i * 7) % kColumns) - kColumns * 0.5f;
        boxes.push_back({{x, 0.5f, 45.0f + 3.0f * static_cast<float>(i)}, {0.5f, 0.5f, 0.5f}, false});
    }
    return boxes;
}

// The scenery as bodiless colliders of the server: the road on "Environment", the cubes on "Obstacle".
void AddScenery(PhysicsServer& server) {
    const int environment = server.GetLayers().NameToLayer("Environment");
    const int obstacle = server.GetLayers().NameToLayer("Obstacle");
    for (const Scenery& s : BuildScenery()) {
        ShapeDesc d;
        d.geometry = ShapeGeometry::Box(s.half);
        d.layer = s.road ? environment : obstacle;
        server.SetShapePose(server.CreateShape(d), s.center, glm::quat(1, 0, 0, 0));
    }
}

// The formation's balls as trigger spheres on `layer`, placed where they start.
std::vector<ShapeId> AddFormationTriggers(PhysicsServer& server, int layer) {
    std::vector<ShapeId> balls;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            ShapeDesc d;
            d.geometry = ShapeGeometry::Sphere(0.5f);
            d.isTrigger = true;
            d.layer = layer;
            balls.push_back(server.CreateShape(d));
            server.SetShapePose(balls.back(), BallStart(c, r), glm::quat(1, 0, 0, 0));
        }
    }
    return balls;
}

void BM_TriggerBallsOnServer(benchmark::State& state) {
    PhysicsServer server;
    server.SetFixedStep(kStep);
    LoadGameLayers(server.GetLayers());
    const int player = server.GetLayers().NameToLayer("Player");
    AddScenery(server);
    const std::vector<ShapeId> balls = AddFormationTriggers(server, player);
    std::vector<glm::vec3> positions;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            positions.push_back(BallStart(c, r));
    std::size_t events = 0;
    server.SetContactListener([&events](const ContactEvent&) { ++events; });
    double seconds = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < balls.size(); ++i) {
            positions[i].z += kSpeed * kStep;
            server.SetShapePose(balls[i], positions[i], glm::quat(1, 0, 0, 0));
        }
        server.StepFixed();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["ms_per_frame"] = 1000.0 * seconds / frames;
    state.counters["events_per_frame"] = static_cast<double>(events) / frames;
}
BENCHMARK(BM_TriggerBallsOnServer)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone: every ball a no-response collision object in the dynamic tree,
// moved each frame, pairs found by Bullet's broadphase and narrowphase.
void BM_TriggerBallsInBareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // Bullet now refreshes bounds only for objects in an active state, so the balls must stay
    // active for their moves to reach the broadphase.
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Scenery& s : BuildScenery()) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.half.x, s.half.y, s.half.z)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(s.center.x, s.center.y, s.center.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // A pair is kept only if each side's group is in the other's mask. Boxes are Static
        // looking for Default and balls are Default looking for Static, so ball with ball and box
        // with box are dropped in the broadphase.
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::DefaultFilter);
        objects.push_back(std::move(object));
    }
    btSphereShape sphere(0.5f);
    std::vector<btCollisionObject*> balls;
    std::vector<glm::vec3> positions;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&sphere);
            positions.push_back(BallStart(c, r));
            const glm::vec3 p = positions.back();
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
            object->setActivationState(DISABLE_DEACTIVATION);
            // Balls meet the scenery only, as the game's matrix has it.
            world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::StaticFilter);
            balls.push_back(object.get());
            objects.push_back(std::move(object));
        }
    }
    double seconds = 0.0;
    int frames = 0;
    std::size_t touching = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < balls.size(); ++i) {
            positions[i].z += kSpeed * kStep;
            balls[i]->getWorldTransform().setOrigin(
                btVector3(positions[i].x, positions[i].y, positions[i].z));
        }
        world.performDiscreteCollisionDetection();
        // A manifold can exist for a pair whose bounds overlap without touching, hence the contact
        // test. It adds 0 or 1, so a pair with several points counts once per frame, and again in
        // each later frame.
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    // The objects were declared after the world and are destroyed before it; left in place, they
    // would be freed while the world's destructor still walks them.
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
    state.counters["ms_per_frame"] = 1000.0 * seconds / frames;
    state.counters["pairs_per_frame"] = static_cast<double>(touching) / frames;
}
BENCHMARK(BM_TriggerBallsInBareBullet)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// 500 loose balls dropped in a loose heap onto a road and left to roll and settle.
void BM_LooseBallsFalling(benchmark::State& state) {
    PhysicsServer server;
    server.SetFixedStep(kStep);
    server.SetGravity({0.0f, -50.0f, 0.0f});  // the game's gravity
    LoadGameLayers(server.GetLayers());
    const int balls = server.GetLayers().NameToLayer("Physical Balls");
    const int environment = server.GetLayers().NameToLayer("Environment");
    for (int i = 0; i < 20; ++i) {
        ShapeDesc d;
        d.geometry = ShapeGeometry::Box({6.0f, 0.5f, 5.0f});
        d.layer = environment;
        const ShapeId id = server.CreateShape(d);
        server.SetShapePose(id, {0.0f, -0.5f, 10.0f * static_cast<float>(i)}, glm::quat(1, 0, 0, 0));
    }
    for (int i = 0; i < 500; ++i) {
        BodyDesc b;
        // Five layers of 10 by 10, filled along x, then z, then y. Ball 237 gets 7 in x, 3 in z
        // and layer 2, so it starts at (2.5, 3.4, 23.3).
        b.position = {static_cast<float>(i % 10) - 4.5f, 1.0f + static_cast<float>(i / 100) * 1.2f,
                      static_cast<float>((i / 10) % 10) * 1.1f + 20.0f};
        b.linearVelocity = {0.0f, 0.0f, 8.0f};
        const BodyId body = server.CreateBody(b);
        ShapeDesc d;
        d.geometry = ShapeGeometry::Sphere(0.5f);
        d.layer = balls;
        server.CreateShape(d, body);
    }
    double seconds = 0.0;
    int steps = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        server.StepFixed();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    state.counters["ms_per_step"] = 1000.0 * seconds / steps;
}
// 600 steps are 12 simulated seconds, so the figure averages the crowded landing with the later
// rolling.
BENCHMARK(BM_LooseBallsFalling)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// A lane planner's look ahead: 9 lanes x 3 sphere sizes swept 60 m along +Z through the same scenery,
// over 1 500 trigger balls on a layer the casts leave out, from a point that advances each frame.
void BM_LaneSphereCasts(benchmark::State& state) {
    PhysicsServer server;
    server.SetFixedStep(kStep);
    LoadGameLayers(server.GetLayers());
    const int player = server.GetLayers().NameToLayer("Player");
    const int environment = server.GetLayers().NameToLayer("Environment");
    const int obstacle = server.GetLayers().NameToLayer("Obstacle");
    AddScenery(server);
    AddFormationTriggers(server, player);
    server.StepFixed();
    const QueryFilter solid{(1u << environment) | (1u << obstacle), true};
    double seconds = 0.0;
    int frames = 0;
    int hits = 0;
    float z = 30.0f;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int lane = 0; lane < 9; ++lane) {
            for (const float radius : {0.3f, 0.5f, 0.8f}) {
                const glm::vec3 origin{static_cast<float>(lane) * 3.0f - 12.0f, 0.6f, z};
                hits += server.SphereCast(origin, radius, {0, 0, 1}, 60.0f, solid).has_value();
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
        z += kSpeed * kStep;
    }
    state.counters["us_per_frame"] = 1e6 * seconds / frames;
    state.counters["hits_per_frame"] = static_cast<double>(hits) / frames;
}
BENCHMARK(BM_LaneSphereCasts)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
