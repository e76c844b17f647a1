// Audio benches: start-up cost of synthesising the stock sounds (audible and silent servers), the
// pitch resampler, a burst of one-shots on the mixer (dummy driver) and the null server's frame
// update. Sizes of the rendered PCM are printed as counters. Depends on the audio module.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/ClipRegistry.h"
#include "engine/audio/MixerAudioServer.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/audio/PitchResampler.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/StockSounds.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// The last argument of setenv overwrites a driver already set in the environment, and this must
// happen before Open for SDL to see it. The error text is dropped: callers get a null pointer and
// skip their bench.
std::unique_ptr<MixerAudioServer> OpenDummyMixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    return MixerAudioServer::Open(error);
}

// The patches are made once outside the loop, so only the rendering is timed.
void BM_RenderStockEffects(benchmark::State& state) {
    const std::vector<SoundPatch> patches = MakeStockSoundPatches();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Starts again in each round, so the counter shows the size of one full set of effects and
        // not a sum that grows with the number of iterations.
        bytes = 0;
        for (const SoundPatch& patch : patches) {
            const PcmBuffer pcm = RenderSoundPatch(patch);
            bytes += pcm.samples.size() * sizeof(std::int16_t);
            // Keeps the compiler from dropping a rendering whose samples nobody reads.
            benchmark::DoNotOptimize(pcm.samples.data());
        }
    }
    state.counters["effects"] = static_cast<double>(patches.size());
    state.counters["pcm_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RenderStockEffects)->Unit(benchmark::kMillisecond);

void BM_RenderMusicLoop(benchmark::State& state) {
    const MusicScore score = MakeStockMusicScore();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const PcmBuffer pcm = RenderMusicScore(score);
        // Assigned, not added: one round renders one buffer, and the counter is the size of that
        // buffer.
        bytes = pcm.samples.size() * sizeof(std::int16_t);
        benchmark::DoNotOptimize(pcm.samples.data());
    }
    state.counters["seconds"] = score.LengthSeconds();
    state.counters["pcm_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RenderMusicLoop)->Unit(benchmark::kMillisecond);

void BM_LoadStockClipsSilent(benchmark::State& state) {
    for (auto _ : state) {
        // A new server and registry in each round mean that no clip carries over from the last
        // one. Their construction and destruction are part of the measured time.
        NullAudioServer server;
        ClipRegistry registry;
        benchmark::DoNotOptimize(LoadStockClips(server, registry));
    }
}
BENCHMARK(BM_LoadStockClipsSilent)->Unit(benchmark::kMillisecond);

// Opening the server is left out of the timing, while the registry is new in each round, so each
// load starts with no names registered.
void BM_LoadStockClipsMixer(benchmark::State& state) {
    std::unique_ptr<MixerAudioServer> server = OpenDummyMixer();
    if (!server) {
        state.SkipWithError("no dummy audio driver");
        return;
    }
    for (auto _ : state) {
        ClipRegistry registry;
        benchmark::DoNotOptimize(LoadStockClips(*server, registry));
        // The server outlives the rounds, so the clips are destroyed by hand or they would pile up
        // in it. The clock is stopped meanwhile, so that only the loading counts.
        state.PauseTiming();
        for (const std::string& name : registry.GetNames())
            server->DestroyClip(registry.Find(name));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStockClipsMixer)->Unit(benchmark::kMillisecond);

void BM_ResampleOneSecond(benchmark::State& state) {
    PcmBuffer pcm;
    // One second of sound: the sample rate times the number of channels, all at one constant
    // value.
    pcm.samples.assign(kAudioSampleRate * kAudioChannels, 1000);
    // Benchmark arguments are whole numbers, so the pitch comes in hundredths: 50 gives 0.5, 110
    // gives 1.1 and 200 gives 2.0.
    const float pitch = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        const PcmBuffer out = ResampleForPitch(pcm, pitch);
        benchmark::DoNotOptimize(out.samples.data());
    }
}
BENCHMARK(BM_ResampleOneSecond)->Arg(50)->Arg(110)->Arg(200)->Unit(benchmark::kMicrosecond);

// A finish celebration: many one-shots on one source in one frame, then the voice stopped.
void BM_MixerOneShotBurst(benchmark::State& state) {
    std::unique_ptr<MixerAudioServer> server = OpenDummyMixer();
    if (!server) {
        state.SkipWithError("no dummy audio driver");
        return;
    }
    // Loading the clips, finding the coin and creating the voice happen once, ahead of the timed
    // loop.
    ClipRegistry registry;
    LoadStockClips(*server, registry);
    const ClipId coin = registry.Find(StockSound::kCoin);
    const VoiceId voice = server->CreateVoice();
    const int burst = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i)
            server->PlayOneShot(voice, coin, 0.8f);
        server->Update(0.016);
        // Stopping the voice ends the round, so the next burst does not start on top of this one.
        server->Stop(voice);
    }
    // An item is one shot and not one round, so the rates for bursts of 10 and 100 can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_MixerOneShotBurst)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_NullServerUpdate(benchmark::State& state) {
    NullAudioServer server;
    PcmBuffer pcm;
    pcm.samples.assign(kAudioSampleRate * kAudioChannels, 0);
    const ClipId clip = server.CreateClip(pcm, "second");
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        const VoiceId v = server.CreateVoice();
        server.SetClip(v, clip);
        // Looping keeps the voice busy however many updates the library decides to run. The
        // one-shot below is started only once and lasts a second, about 63 updates of 0.016 s.
        server.SetLoop(v, true);
        server.Play(v);
        server.PlayOneShot(v, clip, 1.0f);
    }
    for (auto _ : state)
        server.Update(0.016);
    state.SetItemsProcessed(state.iterations() * voices);
}
BENCHMARK(BM_NullServerUpdate)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// Start-up lines about missing devices are not figures.
const int kQuiet = [] {
    // Runs while the constant is initialised, so no bench has to call it. The returned 0 only
    // gives the constant a value.
    Log::SetEchoToStderr(false);
    return 0;
}();

}  // namespace
