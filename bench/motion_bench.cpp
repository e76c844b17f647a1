// Motion benches: a frame of 1 000 running tweens, spline sampling and projection on a road-sized
// path, and slicing a ball-sized mesh. Figures are printed by Google Benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/motion/SplineCurve.h"
#include "engine/motion/TweenRunner.h"
#include "engine/motion/TweenShortcuts.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/MeshSlicer.h"

namespace {

// 1 000 looping moves, scales and punches on separate values: the cost of one frame's tick.
void BM_TweenFrame1000(benchmark::State& state) {
    engine::TweenRunner runner;
    // Sized once and not resized afterwards: the getters and setters below keep pointers to the
    // elements, and a reallocation would leave them dangling.
    std::vector<glm::vec3> values(1000, glm::vec3(0.0f));
    for (size_t i = 0; i < values.size(); ++i) {
        glm::vec3* v = &values[i];
        auto get = [v] { return *v; };
        auto set = [v](glm::vec3 x) { *v = x; };
        // The remainder splits the 1000 values into 334 moves, 333 single-axis tweens and 333
        // punches.
        switch (i % 3) {
            case 0:
                // The loop count of -1 keeps the tween running without end, so the load stays the
                // same however many frames are measured.
                engine::TweenTo<glm::vec3>(runner, get, set, glm::vec3(1.0f, 2.0f, 3.0f), 1.0f)
                    .SetLoops(-1, engine::LoopType::Yoyo);
                break;
            case 1:
                engine::TweenAxis(runner, get, set, 1, 25.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
                break;
            default:
                engine::TweenPunch(runner, get, set, glm::vec3(0.3f), 0.5f, 10, 1.0f).SetLoops(-1);
                break;
        }
    }
    for (auto _ : state) {
        runner.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    // Read after the timed loop, so a figure below 1000 would show that some tweens had ended
    // during the run.
    state.counters["tweens"] = static_cast<double>(runner.CountActive());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenFrame1000);

// Creating and finishing short tweens, as pickups and pop-ups do.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    engine::TweenRunner runner;
    float value = 0.0f;
    for (auto _ : state) {
        engine::TweenTo<float>(
            runner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.01f);
        // The step of 0.02 s is longer than the tween's 0.01 s, so each tween finishes in the
        // round that made it and none pile up in the shared runner.
        runner.Update(0.02f, 0.02f);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_TweenCreateAndFinish);

// Fifty points 10 units apart, so z runs from 0 to 490, swaying up to 6 units sideways and half a
// unit up and down. The benches below count on this length.
engine::SplineCurve MakeRoad() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 50; ++i) {
        points.emplace_back(6.0f * std::sin(i * 0.4f), 0.5f * std::sin(i * 0.15f), 10.0f * i);
    }
    engine::SplineCurve path;
    path.SetPositions(points, false);
    return path;
}

void BM_SplineEvaluate(benchmark::State& state) {
    const engine::SplineCurve road = MakeRoad();
    double percent = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.Evaluate(percent));
        // Small steps move the sample along the whole curve, about 8130 of them per lap, so the
        // figure is not that of one spot. The wrap below keeps the value from going past 1.
        percent += 0.000123;
        if (percent > 1.0) percent -= 1.0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineEvaluate);

void BM_SplineProject(benchmark::State& state) {
    const engine::SplineCurve road = MakeRoad();
    float z = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.Project({1.0f, 0.0f, z}));
        // Walks the point along the road in steps of 0.7, about 700 to a lap, and goes back to 0
        // once it is past the last point at z = 490.
        z = z > 490.0f ? 0.0f : z + 0.7f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineProject);

void BM_SplineBuild(benchmark::State& state) {
    // Each round builds the road anew, so the time covers working out the 50 points as well as
    // SetPositions and GetLength.
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeRoad().GetLength());
}
BENCHMARK(BM_SplineBuild);

void BM_SliceSphere(benchmark::State& state) {
    // Built once outside the loop and const, so each round cuts the same whole mesh.
    const engine::Mesh sphere = engine::MakeSphere(0.5f, 24, 16);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::SliceMesh(sphere, {0.05f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}));
    }
}
BENCHMARK(BM_SliceSphere);

}  // namespace
