// Benches of the runtime utilities: a preference write (the game writes on every coin and level
// change, and the best score dozens of times a second) against the whole-store rewrite it replaced,
// the flushed save at pause and quit, the store's file format, random draws and a price
// formula. Depends on engine/runtime and Google Benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/runtime/AtomicFile.h"
#include "engine/runtime/FormulaEvaluator.h"
#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Random.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        // Next to the build, not in /tmp: /tmp may be memory-backed, which would hide the flush cost.
        std::string pattern = (fs::current_path() / "drapa-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A store the size of the game's: about 40 keys of the three types.
void FillLikeTheGame(engine::PreferenceStore& store) {
    for (int i = 0; i < 30; ++i)
        store.SetInt("Skin " + std::to_string(i), i % 2);
    store.SetInt("Level", 12);
    store.SetInt("Coins", 15000);
    store.SetFloat("SKIN_PROGRESSION", 0.4f);
    store.SetString("SuperGiftDate", "2024-05-01 00:00:00");
    for (int i = 0; i < 6; ++i)
        store.SetString("Text " + std::to_string(i), std::string(24, 'a'));
}

// A changed value: one journal record appended, with the compaction into a new snapshot every
// thousand records counted in.
void BM_PreferenceSetInt(benchmark::State& state) {
    TempFolder dir;
    auto store = engine::PreferenceStore::OpenInFolder(dir.path);
    FillLikeTheGame(*store);
    store->Save();
    int coins = 0;
    for (auto _ : state)
        store->SetInt("Coins", ++coins);
    state.counters["bytes"] = static_cast<double>(fs::file_size(store->FilePath()));
}
BENCHMARK(BM_PreferenceSetInt)->Unit(benchmark::kMicrosecond);

// What every setter paid before the journal, and what a compaction pays now: the whole store
// rewritten to a temporary file and renamed over the old one.
void BM_PreferenceWholeStoreRewrite(benchmark::State& state) {
    TempFolder dir;
    engine::PreferenceStore store;
    FillLikeTheGame(store);
    const fs::path file = dir.path / engine::PreferenceStore::kFileName;
    for (auto _ : state) {
        const std::string bytes = engine::FormatPreferences(store.Entries());
        benchmark::DoNotOptimize(
            engine::AtomicFile::Write(file, bytes, engine::WriteDurability::ProcessKill));
    }
}
BENCHMARK(BM_PreferenceWholeStoreRewrite)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSetSameValue(benchmark::State& state) {
    engine::PreferenceStore store;
    FillLikeTheGame(store);
    for (auto _ : state)
        store.SetInt("Coins", 15000);
}
BENCHMARK(BM_PreferenceSetSameValue);

void BM_PreferenceSave(benchmark::State& state) {
    TempFolder dir;
    auto store = engine::PreferenceStore::OpenInFolder(dir.path);
    FillLikeTheGame(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->Save());
}
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMicrosecond);

void BM_PreferenceFormatAndParse(benchmark::State& state) {
    engine::PreferenceStore store;
    FillLikeTheGame(store);
    for (auto _ : state) {
        const std::string bytes = engine::FormatPreferences(store.Entries());
        benchmark::DoNotOptimize(engine::ParsePreferences(bytes));
    }
}
BENCHMARK(BM_PreferenceFormatAndParse);

void BM_RandomRangeInt(benchmark::State& state) {
    engine::Random random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.Range(0, 10));
}
BENCHMARK(BM_RandomRangeInt);

void BM_RandomOnUnitSphere(benchmark::State& state) {
    engine::Random random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.OnUnitSphere());
}
BENCHMARK(BM_RandomOnUnitSphere);

void BM_RandomRotationUniform(benchmark::State& state) {
    engine::Random random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(random.RotationUniform());
}
BENCHMARK(BM_RandomRotationUniform);

void BM_FormulaPrice(benchmark::State& state) {
    engine::FormulaEvaluator evaluator;
    double unlocked = 0;
    for (auto _ : state) {
        const engine::FormulaVariable x{"x", unlocked};
        benchmark::DoNotOptimize(evaluator.Evaluate("150*x + 150", {&x, 1}));
        unlocked += 1;
    }
}
BENCHMARK(BM_FormulaPrice);

}  // namespace
