// Tests of the clip registry and of loading the stock sound set into both servers.
// Depends on ClipRegistry, NullAudioServer, MixerAudioServer, SoundSynth, StockSounds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/ClipRegistry.h"
#include "engine/audio/MixerAudioServer.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/StockSounds.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

// Makes silent PCM with an exact frame count. Samples are interleaved, so the buffer holds frames
// times channels values; these tests read a clip's length and id, never its sound.
PcmBuffer Frames(std::size_t frames) {
    PcmBuffer pcm;
    pcm.samples.assign(frames * kAudioChannels, 0);
    return pcm;
}

TEST(ClipRegistry, FindsByNameAndNameByClip) {
    NullAudioServer server;
    ClipRegistry registry;
    const ClipId a = server.CreateClip(Frames(10), "a");
    const ClipId b = server.CreateClip(Frames(20), "b");
    EXPECT_TRUE(registry.Add("alpha", a));
    EXPECT_TRUE(registry.Add("beta", b));
    EXPECT_EQ(registry.Find("alpha"), a);
    EXPECT_EQ(registry.Find("beta"), b);
    EXPECT_TRUE(registry.Find("gamma").IsNull());
    EXPECT_EQ(registry.FindName(b), "beta");
    // A null id that was never registered gives an empty name, so a caller needs no check before
    // asking.
    EXPECT_EQ(registry.FindName(ClipId{}), "");
    // Alpha and beta were added in alphabetical order, so this list fits both insertion order and
    // sorted order and does not settle which one the registry keeps.
    EXPECT_EQ(registry.GetNames(), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_TRUE(registry.Remove("alpha"));
    EXPECT_FALSE(registry.Remove("alpha"));
    EXPECT_TRUE(registry.Find("alpha").IsNull());
    EXPECT_TRUE(server.IsValidClip(a)) << "the server still owns the clip";
}

TEST(ClipRegistry, RefusesTakenEmptyOrNullEntriesAndKeepsTheFirst) {
    NullAudioServer server;
    ClipRegistry registry;
    testkit::LogCapture log;
    const ClipId first = server.CreateClip(Frames(10), "first");
    const ClipId second = server.CreateClip(Frames(10), "second");
    ASSERT_TRUE(registry.Add("coin", first));
    EXPECT_FALSE(registry.Add("coin", second));
    EXPECT_FALSE(registry.Add("", second));
    EXPECT_FALSE(registry.Add("nothing", ClipId{}));
    EXPECT_EQ(registry.Find("coin"), first);
    EXPECT_EQ(registry.Count(), 1u);
    // One log line for each of the three refused calls: taken name, empty name, null clip. The
    // accepted Add before them logs nothing.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("registered twice"));
}

TEST(LoadStockClips, SilentServerGetsEveryNameWithTheRenderedLength) {
    NullAudioServer server;
    ClipRegistry registry;
    testkit::LogCapture log;
    const std::vector<SoundPatch> patches = MakeStockSoundPatches();
    // The extra one is the music loop, which is rendered from a score and is not among the
    // patches.
    EXPECT_EQ(LoadStockClips(server, registry), static_cast<int>(patches.size()) + 1);
    EXPECT_TRUE(log.lines().empty());
    for (const SoundPatch& patch : patches) {
        const ClipId clip = registry.Find(patch.name);
        ASSERT_TRUE(server.IsValidClip(clip)) << patch.name;
        EXPECT_DOUBLE_EQ(server.GetClipLength(clip), RenderSoundPatch(patch).LengthSeconds()) << patch.name;
    }
    const ClipId music = registry.Find(StockSound::kMusicLoop);
    ASSERT_TRUE(server.IsValidClip(music));
    // The loop is cut to a whole number of frames, so its length may differ from the score's by up
    // to one frame.
    EXPECT_NEAR(server.GetClipLength(music), MakeStockMusicScore().LengthSeconds(), 1.0 / kAudioSampleRate);
}

TEST(LoadStockClips, LoadingTwiceKeepsTheFirstSetAndFreesTheDuplicates) {
    NullAudioServer server;
    ClipRegistry registry;
    LoadStockClips(server, registry);
    const ClipId coin = registry.Find(StockSound::kCoin);
    testkit::LogCapture log;
    // The return value counts clips newly registered, not clips rendered: each name is taken, so
    // the second pass adds none.
    EXPECT_EQ(LoadStockClips(server, registry), 0);
    EXPECT_EQ(registry.Find(StockSound::kCoin), coin);
    EXPECT_EQ(registry.Count(), MakeStockSoundPatches().size() + 1);
    // The refused second copies went back to the server: a fresh clip reuses a freed slot.
    const ClipId fresh = server.CreateClip(Frames(10), "fresh");
    // Count is 17 here (16 effects and the loop). Had the second load kept its copies, 34 slots
    // would be in use and a fresh clip would land at index 34 or beyond.
    EXPECT_LT(fresh.index, 2 * registry.Count());
}

TEST(LoadStockClips, MixerServerPlaysTheStockMusicLooped) {
    // SDL reads the variable when audio is opened, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<MixerAudioServer> server = MixerAudioServer::Open(error);
    ASSERT_NE(server, nullptr) << error;
    ClipRegistry registry;
    ASSERT_EQ(LoadStockClips(*server, registry), static_cast<int>(MakeStockSoundPatches().size()) + 1);
    const VoiceId music = server->CreateVoice();
    server->SetClip(music, registry.Find(StockSound::kMusicLoop));
    server->SetLoop(music, true);
    server->Play(music);
    server->PlayOneShot(music, registry.Find(StockSound::kCoin), 1.0f);
    EXPECT_TRUE(server->IsPlaying(music));
    // The coin shares the voice with the music but is counted apart from it, so the voice reports
    // its own clip as playing and one one-shot beside it.
    EXPECT_EQ(server->CountOneShots(music), 1);
}

}  // namespace
