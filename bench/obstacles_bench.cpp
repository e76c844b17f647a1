// Obstacle benches: a one-piece level of the shipped content (the first classic template with the piece
// alone) played through the real frame loop with the drapa topped up to 1 500 balls.
// Counters: ms per frame over the whole run, and over the frames the drapa stands at the piece (the
// wall's throw and bend, the pit's fill and lid), against the same figures for a plain road.
// Depends on the game code, the shipped content and Google Benchmark.
#include <benchmark/benchmark.h>
#include "SourceDir.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CoreTypes.h"
#include "core/SimplePool.h"
#include "core/SimplePoolContainersManager.h"
#include "core/SingletonRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/MotionTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MaterialFiles.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/EngineLoop.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Resources.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/generation/GenerationTypes.h"
#include "game/generation/LevelProvider.h"
#include "game/player/DrapaBehaviour.h"
#include "game/player/PlayerServices.h"
#include "game/player/PlayerTypes.h"
#include "game/track/TrackTypes.h"
#include "platform/PreLoader.h"

namespace {

using namespace drapa;

// The drapa is brought up to this count whatever size the level gives it, so all pieces are
// measured under the same load.
constexpr int kBalls = 1500;
constexpr float kFrame = 1.0f / 60.0f;

// Clears the game's static state, points Resources at the content in the source tree and registers
// the component types. It has to run before a prefab is loaded, because prefab files name their
// components by type. Materials are loaded last, when the content root is set and the render types
// are known.
void UseContent() {
    SingletonRegistry::ResetAll();
    SimplePool::Reset();
    PlayerServices::Reset();
    PreLoader::ResetConfigs();
    engine::PreferenceStore::ReplaceGlobal(nullptr);
    engine::Resources::SetContentRoot(std::string(DRAPA_SOURCE_DIR) + "/content");
    engine::Resources::ResetPrefabs();
    engine::RegisterMotionTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterCoreTypes();
    RegisterFlowTypes();
    RegisterPlayerTypes();
    RegisterGenerationTypes();
    RegisterTrackTypes();
    engine::LoadMaterialFiles();
}

// Edits the shipped level as JSON in memory and leaves the file as it is. In the child named
// "Pieces" the provider's list becomes the one piece, the special pieces are emptied and the
// number of templates is 1; the rest of the level stays as shipped. For "pit" the list holds
// "prefab:prefabs/pieces/pit". If the file cannot be read, the text is empty and the JSON parser
// throws.
engine::GameObject* OnePieceLevel(const std::string& piece) {
    std::ifstream in(std::string(DRAPA_SOURCE_DIR) + "/content/prefabs/levels/level_01.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str());
    for (auto& child : doc["children"]) {
        if (child.value("name", "") != "Pieces") continue;
        for (auto& c : child["components"]) {
            if (c["type"] == "DefaultProvider") {
                c["pieces"] = {"prefab:prefabs/pieces/" + piece};
                c["specialPieces"] = nlohmann::json::array();
            }
            if (c["type"] == "AmountGenerationModifier") c["NumberOfTemplates"] = 1;
        }
    }
    return engine::Resources::Prefabs().LoadFromText(doc.dump(), "bench level " + piece, "bench/" + piece);
}

// One round plays a whole level, from clearing the static state to the win, the loss or the frame
// limit. The library's own time includes the set-up, so the figures to compare are the counters,
// which are timed frame by frame.
void BM_PieceAt1500Balls(benchmark::State& state, const std::string& piece) {
    for (auto _ : state) {
        engine::Log::SetEchoToStderr(false);
        UseContent();
        // A fixed seed gives each piece the same random sequence, so runs can be compared.
        engine::Random::Global().InitState(7);
        double totalMs = 0.0, busyMs = 0.0;
        int frames = 0, busyFrames = 0, peakBalls = 0;
        {
            // The inner block ends the world, the loop and the physics before the static state is
            // reset below.
            engine::World world;
            engine::EngineLoop loop(world);
            engine::PhysicsSystem physics;
            loop.AddSystem(&physics);
            // Set before the level and the set are loaded, so that layer names in the prefabs can
            // be turned into numbers. It holds a reference to the local physics system and so must
            // not outlive it.
            engine::Resources::Prefabs().SetLayerResolver(
                [&physics](std::string_view name) { return physics.server().GetLayers().NameToLayer(name); });
            engine::GameObject::Create("Pools")->AddComponent<SimplePoolContainersManager>();
            auto* lm = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
            auto* lc = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
            engine::GameObject* level = OnePieceLevel(piece);
            engine::GameObject* set = engine::Instantiate(engine::Resources::Prefabs().Get("levels/classic"));
            // The provider's levels are replaced before the set is activated, so the bench level
            // is the only one it can offer.
            set->GetComponent<LevelProvider>()->levels = {level};
            set->SetActive(true);
            // Half a second of game time for the level to be built, after which a drapa should be
            // present.
            loop.RunFrames(30, kFrame);
            DrapaBehaviour* d = lc->CurrentDrapa();
            if (!d) {
                state.SkipWithError("no drapa");
                break;
            }
            // Adds only the difference: a drapa that starts with 50 balls gets 1450 more. The
            // frame after it runs untimed, before the level starts.
            d->AddBalls(kBalls - d->GetBallsCount());
            loop.Frame(kFrame);
            lm->StartLevel();
            // Stops after 7200 frames, two minutes of game time, in case the level is neither won
            // nor lost.
            while (!lm->IsWon() && !lm->IsLost() && frames < 60 * 120) {
                const auto t0 = std::chrono::steady_clock::now();
                loop.Frame(kFrame);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                totalMs += ms;
                ++frames;
                peakBalls = std::max(peakBalls, d->GetBallsCount());
                // A frame counts as busy when the level is being played but the drapa cannot move,
                // that is, while it is held at the piece. The limit of 0.9 leaves out stops near
                // the end of the level. The test follows the frame, so it sees the state that
                // frame left behind.
                if (lm->IsPlaying() && !d->CanMove() && lm->Progress() < 0.9f) {
                    busyMs += ms;
                    ++busyFrames;
                }
            }
            // Cleared while physics still exists, because the lambda refers to it.
            engine::Resources::Prefabs().SetLayerResolver({});
            loop.RemoveSystem(&physics);
        }
        SingletonRegistry::ResetAll();
        SimplePool::Reset();
        PlayerServices::Reset();
        engine::Log::SetEchoToStderr(true);
        state.counters["ms_per_frame"] = frames ? totalMs / frames : 0.0;
        // A plain road may have no busy frames at all, and then the counter is 0 and not a
        // division by zero.
        state.counters["busy_ms_per_frame"] = busyFrames ? busyMs / busyFrames : 0.0;
        state.counters["busy_frames"] = busyFrames;
        state.counters["frames"] = frames;
        state.counters["peak_balls"] = peakBalls;
    }
}

// The plain road is the baseline for the two obstacles below. One iteration is fixed, because a
// round is a complete playthrough and the library would otherwise choose the number itself.
BENCHMARK_CAPTURE(BM_PieceAt1500Balls, road_plain, std::string("road_plain"))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PieceAt1500Balls, wall_breakable, std::string("wall_breakable"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PieceAt1500Balls, pit, std::string("pit"))->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
