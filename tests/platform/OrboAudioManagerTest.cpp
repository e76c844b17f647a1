// The publisher package's music: the "Audio/bgm" clip looped at full volume, switched off and on.
#include <gtest/gtest.h>

#include <memory>

#include "core/SingletonRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/core/GameObject.h"
#include "platform/OrboAudioManager.h"
#include "platform/PlatformTypes.h"
#include "testkit/TestWorld.h"

namespace drapa {
namespace {

// Tests a music manager that loops one clip through an AudioSource and obeys a sound switch. The
// fixture adds an audio system with a null server to the world's loop, so no sound device is
// needed. The manager looks its clip up by resource name: one test calls PackageMusic before
// PlayMusic, the other leaves the clip out.
class OrboAudioManagerTest : public ::testing::Test {
protected:
    OrboAudioManagerTest() {
        RegisterPlatformTypes();
        engine::RegisterType<engine::AudioSource>();
        SingletonRegistry::ResetAll();
        tw.loop().AddSystem(&audio);
        // Created after ResetAll, which would otherwise drop the instance that the first test
        // looks up.
        manager = engine::GameObject::Create("OrboAudio")->AddComponent<OrboAudioManager>();
    }
    ~OrboAudioManagerTest() override {
        // The loop was given a pointer to audio, so the system is taken out while both still
        // exist.
        tw.loop().RemoveSystem(&audio);
        SingletonRegistry::ResetAll();
    }
    // Registers the existing "music_loop" clip a second time under the name the manager asks for,
    // so no audio file is needed.
    void PackageMusic() { audio.clips().Add(OrboAudioManager::kMusicResource, audio.clips().Find("music_loop")); }

    engine::AudioSystem audio{std::make_unique<engine::NullAudioServer>()};
    testkit::TestWorld tw;
    OrboAudioManager* manager = nullptr;
};

TEST_F(OrboAudioManagerTest, TheMusicLoopsAtFullVolumeAndSwitchesOffAndOnAgain) {
    PackageMusic();
    ASSERT_EQ(OrboAudioManager::instance(), manager);
    manager->PlayMusic();
    engine::AudioSource* source = manager->audioSource.Get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->clip().name(), OrboAudioManager::kMusicResource);
    EXPECT_TRUE(manager->isPlayingMusic);

    manager->SetSound(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // With the sound off, a request to play leaves the source stopped.
    manager->PlayMusic();
    EXPECT_FALSE(source->isPlaying()) << "the sound is off";

    // Switching the sound on starts the music again and restores the volume; no further PlayMusic
    // call is needed.
    manager->SetSound(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(OrboAudioManagerTest, WithoutPackagedMusicNothingPlaysAndItSaysSoOnce) {
    manager->PlayMusic();
    // The second call meets the same missing clip but must not add another message, and
    // isPlayingMusic stays false.
    manager->PlayMusic();
    EXPECT_FALSE(manager->isPlayingMusic);
    EXPECT_EQ(tw.log.Count("no Audio/bgm packaged"), 1);
}

}  // namespace
}  // namespace drapa
