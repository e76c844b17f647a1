// Tests of the SDL2_mixer server on SDL's dummy audio driver (no sound card needed): opening, play
// and stop, the listener's pause, channel volumes, the pitch cache, the channel cap, destroying
// clips and voices that are sounding, file loading and the fallback without a device.
// Depends on MixerAudioServer, NullAudioServer, WavFileWriter, SDL2_mixer.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/MixerAudioServer.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/audio/PitchResampler.h"
#include "engine/audio/WavFileWriter.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

// A 440 Hz sine, the same on both sides, at about a quarter of full scale (8000 of 32767). The
// frame count is rounded, not truncated, so a product such as 0.75 times the rate cannot lose a
// frame to floating-point error.
PcmBuffer Tone(double seconds) {
    PcmBuffer pcm;
    const std::size_t frames = static_cast<std::size_t>(std::llround(seconds * kAudioSampleRate));
    pcm.samples.resize(frames * kAudioChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / kAudioSampleRate));
        pcm.samples[i * 2] = v;
        pcm.samples[i * 2 + 1] = v;
    }
    return pcm;
}

// Channels SDL_mixer is playing now, with their volumes.
std::vector<int> SoundingVolumes() {
    std::vector<int> volumes;
    // Passing -1 asks for the number of channels without changing it.
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels; ++i) {
        // A paused channel still counts as playing for Mix_Playing. Mix_Volume with -1 reads the
        // volume, from 0 to 128, and leaves it as it was.
        if (Mix_Playing(i)) volumes.push_back(Mix_Volume(i, -1));
    }
    return volumes;
}

// Opens a new mixer for each test, with one long clip already set on one voice. The tests compare
// what the server reports with what SDL_mixer's channels are really doing, read through
// SoundingVolumes.
class MixerAudioServerTest : public ::testing::Test {
protected:
    // Runs once before the first SetUp of the suite, as the driver has to be chosen before SDL
    // opens audio.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override {
        std::string error;
        server = MixerAudioServer::Open(error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null server.
        ASSERT_NE(server, nullptr) << "the dummy driver must open: " << error;
        // Long enough that nothing ends on its own while a test runs.
        clip = server->CreateClip(Tone(20.0), "tone");
        voice = server->CreateVoice();
        server->SetClip(voice, clip);
    }

    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the capture is still in place while the server shuts down.
    testkit::LogCapture log;
    std::unique_ptr<MixerAudioServer> server;
    ClipId clip;
    VoiceId voice;
};

TEST_F(MixerAudioServerTest, OpensAsTheAudibleMixer) {
    EXPECT_STREQ(server->GetBackendName(), "mixer");
    EXPECT_TRUE(server->IsAudible());
    EXPECT_NEAR(server->GetClipLength(clip), 20.0, 1e-9);
}

TEST_F(MixerAudioServerTest, PlayAndStop) {
    server->Play(voice);
    EXPECT_TRUE(server->IsPlaying(voice));
    EXPECT_EQ(SoundingVolumes().size(), 1u);
    server->Play(voice);  // a restart, not a second copy
    EXPECT_EQ(SoundingVolumes().size(), 1u);
    server->Stop(voice);
    EXPECT_FALSE(server->IsPlaying(voice));
    EXPECT_TRUE(SoundingVolumes().empty());
}

TEST_F(MixerAudioServerTest, OneShotsPlayBesideTheClipAndStopWithTheVoice) {
    server->Play(voice);
    server->PlayOneShot(voice, clip, 1.0f);
    server->PlayOneShot(voice, clip, 0.5f);
    EXPECT_EQ(server->CountOneShots(voice), 2);
    EXPECT_EQ(SoundingVolumes().size(), 3u);
    server->Play(voice);
    EXPECT_EQ(server->CountOneShots(voice), 2) << "restarting the clip leaves one-shots alone";
    server->Stop(voice);
    EXPECT_EQ(server->CountOneShots(voice), 0);
    EXPECT_TRUE(SoundingVolumes().empty());
}

TEST_F(MixerAudioServerTest, VolumesMultiplyMasterVoiceAndOneShotScale) {
    server->SetMasterVolume(0.5f);
    server->SetVolume(voice, 0.5f);
    server->Play(voice);
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{32});  // 128 x 0.25
    server->SetVolume(voice, 1.0f);                      // applies to what sounds
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{64});
    server->Stop(voice);
    server->PlayOneShot(voice, clip, 0.5f);
    // 128 x master 0.5 x voice 1.0 x scale 0.5 = 32. When the master rises to 1.0 the one-shot
    // goes to 64, not 128, so its own scale has to be remembered while it sounds.
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{32});
    server->SetMasterVolume(1.0f);
    EXPECT_EQ(SoundingVolumes(), std::vector<int>{64});
}

TEST_F(MixerAudioServerTest, PauseHoldsSoundsAndThoseStartedDuringIt) {
    server->Play(voice);
    server->SetPaused(true);
    EXPECT_TRUE(server->IsPaused());
    EXPECT_TRUE(server->IsPlaying(voice)) << "a paused sound still counts as playing";
    const VoiceId other = server->CreateVoice();
    server->SetClip(other, clip);
    server->Play(other);
    server->PlayOneShot(other, clip, 1.0f);
    // With -1, Mix_Paused counts the paused channels: the first voice's clip, held by SetPaused,
    // and the clip and one-shot that the other voice started during the pause.
    EXPECT_EQ(Mix_Paused(-1), 3);
    server->SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(server->IsPlaying(other));
}

TEST_F(MixerAudioServerTest, DestroyingAClipThatIsSoundingIsSafe) {
    const ClipId shortClip = server->CreateClip(Tone(5.0), "short");
    const VoiceId other = server->CreateVoice();
    server->SetPitch(voice, 1.5f);
    server->Play(voice);
    server->PlayOneShot(voice, clip, 1.0f);
    server->PlayOneShot(other, shortClip, 1.0f);
    server->SetPitch(other, 0.8f);
    server->PlayOneShot(other, clip, 1.0f);
    // The two copies are at 1.5, shared by the voice's clip and its one-shot, and at 0.8, used by
    // the other voice's one-shot. The short clip has a cache count of its own.
    ASSERT_EQ(server->CountCachedPitches(clip), 2);

    server->DestroyClip(clip);
    EXPECT_FALSE(server->IsValidClip(clip));
    EXPECT_FALSE(server->IsPlaying(voice));
    EXPECT_TRUE(server->GetClip(voice).IsNull());
    EXPECT_EQ(server->CountOneShots(voice), 0);
    EXPECT_EQ(server->CountOneShots(other), 1) << "the other clip's one-shot goes on";
    EXPECT_EQ(server->CountCachedPitches(clip), 0);
    server->Play(voice);
    server->PlayOneShot(voice, clip, 1.0f);
    // The voice has lost its clip and the one-shot names a dead id, so neither call starts
    // anything. What still sounds is the short clip on the other voice.
    EXPECT_EQ(SoundingVolumes().size(), 1u);
    server->Update(0.02);
}

TEST_F(MixerAudioServerTest, DestroyingAVoiceStopsOnlyItsSounds) {
    const VoiceId other = server->CreateVoice();
    server->SetClip(other, clip);
    server->Play(voice);
    server->PlayOneShot(voice, clip, 1.0f);
    server->Play(other);
    server->DestroyVoice(voice);
    EXPECT_FALSE(server->IsValidVoice(voice));
    // Three sounds were running and two belonged to the destroyed voice, its clip and its
    // one-shot. The other voice plays the same clip, so sounds must be matched by voice and not by
    // clip.
    EXPECT_EQ(SoundingVolumes().size(), 1u);
    EXPECT_TRUE(server->IsPlaying(other));
    server->Play(voice);  // stale id: nothing
    EXPECT_EQ(SoundingVolumes().size(), 1u);
}

TEST_F(MixerAudioServerTest, ServerGoesAwayWhileSoundsPlay) {
    server->SetLoop(voice, true);
    server->Play(voice);
    for (int i = 0; i < 10; ++i)
        server->PlayOneShot(voice, clip, 1.0f);
    // Destroys the server with eleven sounds running: the looped clip and ten one-shots. The
    // explicit reset matters, because assigning the result of Open directly would open the second
    // mixer while the first was still alive.
    server.reset();
    std::string error;
    server = MixerAudioServer::Open(error);
    EXPECT_NE(server, nullptr) << error;
}

TEST_F(MixerAudioServerTest, PitchCopiesAreCachedAndIdleOnesEvicted) {
    server->SetPitch(voice, 1.5f);
    server->Play(voice);
    server->PlayOneShot(voice, clip, 1.0f);  // same pitch: the same copy
    EXPECT_EQ(server->CountCachedPitches(clip), 1);
    for (int i = 0; i < 30; ++i) {
        // Steps through 30 pitches from 0.5 to 1.95, far more than the 12 copies allowed below.
        server->SetPitch(voice, 0.5f + 0.05f * i);
        server->Play(voice);  // the previous copy goes idle
    }
    server->Stop(voice);
    // Nothing sounds after Stop, so the copies counted here are idle. The upper bound shows that
    // old ones were evicted, the lower one that some are kept for reuse; the exact number is left
    // open.
    EXPECT_LE(server->CountCachedPitches(clip), 12);
    EXPECT_GE(server->CountCachedPitches(clip), 2);
}

TEST_F(MixerAudioServerTest, BurstPastTheChannelCapIsDroppedWithOneWarning) {
    for (int i = 0; i < 200; ++i)
        server->PlayOneShot(voice, clip, 1.0f);
    // Of 200 requests 128 get a channel and 72 are dropped, yet the warning appears once and not
    // 72 times. Stop then gives the channels back, so the next one-shot starts again.
    EXPECT_EQ(server->CountOneShots(voice), 128);
    EXPECT_EQ(log.Count("channels busy"), 1);
    server->Stop(voice);
    server->PlayOneShot(voice, clip, 1.0f);
    EXPECT_EQ(server->CountOneShots(voice), 1);
}

// Adds a temporary directory to the mixer fixture. The test's name is part of the path, so two
// tests in one run do not share files.
class ClipFileTest : public MixerAudioServerTest {
protected:
    void SetUp() override {
        MixerAudioServerTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("drapa_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // Runs before the fixture's members are destroyed, so the server and its loaded clips still
    // exist when the directory goes.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(ClipFileTest, WrittenWavLoadsBackWithItsLengthOnBothServers) {
    const std::string path = (dir / "tone.wav").string();
    const PcmBuffer written = Tone(0.75);
    ASSERT_TRUE(WriteWavFile(path, written));
    const ClipId loaded = server->LoadClip(path);
    ASSERT_FALSE(loaded.IsNull());
    EXPECT_NEAR(server->GetClipLength(loaded), 0.75, 1e-6);
    server->SetClip(voice, loaded);
    server->Play(voice);
    EXPECT_TRUE(server->IsPlaying(voice));

    NullAudioServer silent;
    // The null server has no device but still reads the file, as it needs the real length for its
    // clock.
    EXPECT_NEAR(silent.GetClipLength(silent.LoadClip(path)), 0.75, 1e-6);
}

TEST_F(ClipFileTest, MissingOrCorruptFilesAreLoggedAndGiveNoClip) {
    const std::string missing = (dir / "missing.wav").string();
    const std::string corrupt = (dir / "corrupt.wav").string();
    const std::string truncated = (dir / "truncated.wav").string();
    const std::string notOgg = (dir / "music.ogg").string();  // streamed formats take the length-only path
    std::ofstream(corrupt, std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt garbage that is not a format chunk";
    ASSERT_TRUE(WriteWavFile(truncated, Tone(0.5)));
    // Even the smallest PCM WAV header takes 44 bytes, so cutting at 30 leaves a file that begins
    // properly but ends before any sample.
    std::filesystem::resize_file(truncated, 30);
    std::ofstream(notOgg, std::ios::binary) << "OggS but nothing after it";

    NullAudioServer silent;
    for (const std::string& path : {missing, corrupt, truncated, notOgg}) {
        // Cleared for each path, so the count below belongs to this file alone: one line from the
        // mixer and one from the null server.
        log.Clear();
        EXPECT_TRUE(server->LoadClip(path).IsNull()) << path;
        EXPECT_TRUE(silent.LoadClip(path).IsNull()) << path;
        EXPECT_EQ(log.Count("cannot read"), 2) << path;
    }
}

TEST(CreateAudioServerFallback, NoSoundDeviceFallsBackToTheNullServerWithALogLine) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testkit::LogCapture log;
    const std::unique_ptr<AudioServer> server = CreateAudioServer(false);
    // Restored before the expectations, so that later tests see the old environment. A variable
    // that was absent is removed again and not set to an empty string, which is a different state.
    if (previous) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_STREQ(server->GetBackendName(), "null");
    EXPECT_TRUE(log.Contains("no sound device"));
}

TEST(CreateAudioServerDevice, OpensTheMixerWhenADeviceExists) {
    // This test does not use the fixture, so it has to choose the driver itself.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_STREQ(CreateAudioServer(false)->GetBackendName(), "mixer");
}

TEST(PitchResampler, ResampledLengthAndContent) {
    // The left sample is ten times its frame number and the right one its negative, so an output
    // value tells which source frame was read and whether the sides were swapped. The largest
    // value, 9990, fits in 16 bits.
    PcmBuffer ramp;
    for (int i = 0; i < 1000; ++i) {
        ramp.samples.push_back(static_cast<std::int16_t>(i * 10));
        ramp.samples.push_back(static_cast<std::int16_t>(-i * 10));
    }
    // Pitch 1 must give back the samples unchanged, with no rounding from interpolation.
    const PcmBuffer same = ResampleForPitch(ramp, 1.0f);
    EXPECT_EQ(same.samples, ramp.samples);
    const PcmBuffer up = ResampleForPitch(ramp, 2.0f);
    ASSERT_EQ(up.FrameCount(), 500u);
    EXPECT_EQ(up.samples[2 * 100], 2000);  // frame 100 reads source frame 200
    EXPECT_EQ(up.samples[2 * 100 + 1], -2000);
    const PcmBuffer down = ResampleForPitch(ramp, 0.5f);
    ASSERT_EQ(down.FrameCount(), 2000u);
    EXPECT_EQ(down.samples[2 * 301], 1505);  // halfway between source frames 150 and 151
    // Output frame 1999 reads source position 999.5. There is no frame 1000 to blend with, so the
    // value is that of frame 999, here on the right channel.
    EXPECT_EQ(down.samples.back(), -9990) << "reads past the end clamp to the last frame";
}

}  // namespace
