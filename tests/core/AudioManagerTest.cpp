// AudioManager and AudioPack: persisted channel mutes, the two one-shot gaps, the cross-fade's
// volumes and the pack's cursor.
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/AudioPack.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/core/FeedbackFixture.h"

namespace drapa {
namespace {

using AT = AudioManager::AudioType;
using engine::AudioClip;

// The manager is built by each test through Make rather than in a common set-up, because some
// tests must write preferences or choose the gaps before it wakes.
class AudioManagerTest : public FeedbackFixture {
protected:
    // Builds a manager with one music and one sound source as children. allGap is the shortest
    // time between any two one-shots, oneGap the shortest time between two plays of the same clip;
    // a test sets one of them to 0 to see the other alone.
    AudioManager* Make(float allGap = 0.05f, float oneGap = 0.3f) {
        engine::GameObject* go = engine::GameObject::Create("Audio");
        go->SetActive(false);  // fields first, as a prefab would have them at Awake
        auto* m = go->AddComponent<AudioManager>();
        music = engine::GameObject::Create("Music", go->transform())->AddComponent<engine::AudioSource>();
        sfx = engine::GameObject::Create("Sfx", go->transform())->AddComponent<engine::AudioSource>();
        // Neither source may start by itself, or the play counts and volumes below would include
        // sounds no test asked for.
        music->SetPlayOnAwake(false);
        sfx->SetPlayOnAwake(false);
        m->musicAudioSource = music;
        m->sfxAudioSource = sfx;
        m->allAudioMinTimeBetweenPlayback = allGap;
        m->oneAudioMinTimeBetweenPlayback = oneGap;
        go->SetActive(true);
        tw.Step();
        return m;
    }
    // Both point at the sources of the latest Make and die with that manager's object.
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;
};

TEST_F(AudioManagerTest, MuteFlagsComeFromThePreferencesAndPersist) {
    // Must come before Make: the manager takes its mute flags from the preferences when it starts.
    Prefs().SetInt("MusicMuted", 1);
    AudioManager* m = Make();
    EXPECT_TRUE(m->MusicMuted());
    EXPECT_TRUE(music->mute());
    EXPECT_FALSE(m->SFXMuted());
    EXPECT_FALSE(sfx->mute());
    m->ToggleMute(AT::SFX);
    EXPECT_TRUE(sfx->mute());
    // The fallback of -1 tells a key that was never written from a saved 0 or 1.
    EXPECT_EQ(Prefs().GetInt("SFXMuted", -1), 1);
    m->UnMuteMusic();
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(Prefs().GetInt("MusicMuted", -1), 0);
    m->Mute(AT(7));  // not a channel: nothing
    EXPECT_EQ(Prefs().GetInt("MusicMuted", -1), 0);
    EXPECT_FALSE(music->mute());
}

TEST_F(AudioManagerTest, SameClipInsideItsGapPlaysOnce) {
    // With no shared gap, only the clip's own 0.3 s can block the second play.
    AudioManager* m = Make(0.0f, 0.3f);
    const AudioClip coin = AudioClip::Named("coin");
    m->PlayOneShotSFX(coin);
    tw.Step(FramesFor(0.1f));
    m->PlayOneShotSFX(coin);  // blocked for 0.3 s
    EXPECT_EQ(sfx->CountPlayingOneShots(), 1);
    EXPECT_EQ(m->RecentlyPlayedAudioClips().size(), 1u);
    // 0.1 s and 0.3 s have now passed since the first play, so the clip has left the recent list
    // and may sound again. The count of 2 below also needs the first coin to be still sounding at
    // that point.
    tw.Step(FramesFor(0.3f));
    EXPECT_TRUE(m->RecentlyPlayedAudioClips().empty());
    m->PlayOneShotSFX(coin);
    EXPECT_EQ(sfx->CountPlayingOneShots(), 2);
}

TEST_F(AudioManagerTest, AnyTwoOneShotsKeepTheSharedGap) {
    // With no gap per clip, only the shared 0.2 s can block, and it does so although the two clips
    // differ.
    AudioManager* m = Make(0.2f, 0.0f);
    m->PlayOneShotSFX(AudioClip::Named("music_loop"));  // the first one-shot is never inside the gap
    m->PlayOneShotSFX(AudioClip::Named("blip"));
    EXPECT_EQ(sfx->CountPlayingOneShots(), 1);
    // A little more than the 0.2 s gap, so that rounding to whole frames cannot leave the next
    // play inside it.
    tw.Step(FramesFor(0.24f));
    m->PlayOneShotMusic(AudioClip::Named("blip"));
    EXPECT_EQ(music->CountPlayingOneShots(), 1);
}

// Type 5 is no channel, so nothing is heard, yet the call still starts the shared gap. The coin
// that follows in the same frame is therefore refused.
TEST_F(AudioManagerTest, OneShotOfAnotherTypeStillCountsAsAPlayback) {
    AudioManager* m = Make(0.2f, 0.0f);
    m->PlayOneShot(AudioClip::Named("blip"), AT(5), 1.0f);
    m->PlayOneShotSFX(AudioClip::Named("coin"));
    EXPECT_EQ(sfx->CountPlayingOneShots(), 0);
    EXPECT_EQ(music->CountPlayingOneShots(), 0);
}

TEST_F(AudioManagerTest, FadeOutStartsWhereTheVolumeScaleSaysAndFadesTheNewClipIn) {
    struct Case {
        float volumeScale;
        float firstVolume;  // the fade-out's first step, from volume 0.8 over a half of 0.5 s
    };
    // The fade of 1 s has two halves of 0.5 s. A scale of 1 begins the fade-out at the full 0.8; a
    // scale of 0.6 begins it 1 - 0.6 = 0.4 s in, so the first volume is 0.8 * (1 - 0.4 / 0.5) =
    // 0.16.
    for (const Case c : {Case{1.0f, 0.8f}, Case{0.6f, 0.8f * (1.0f - 0.4f / 0.5f)}}) {
        SCOPED_TRACE(c.volumeScale);
        AudioManager* m = Make();
        music->SetClip(AudioClip::Named("music_loop"));
        music->SetLoop(true);
        music->SetVolume(0.8f);
        music->Play();
        m->PlayFading(music, 1.0f, AudioClip::Named("coin"), 0.0f, c.volumeScale);
        // Read without stepping a frame: the first step of the fade happens inside PlayFading.
        EXPECT_NEAR(music->volume(), c.firstVolume, 1e-5f);
        EXPECT_TRUE(m->IsFading());
        tw.Step(FramesFor(0.7f));  // faded out, the new clip in
        EXPECT_EQ(music->clip().name(), "coin");
        EXPECT_TRUE(music->isPlaying());
        // Only an upper bound, because the fade-in may still be climbing towards the scale.
        EXPECT_LE(music->volume(), c.volumeScale);
        // 1.4 s in all, past the whole 1 s fade, so the volume must have settled exactly on the
        // scale.
        tw.Step(FramesFor(0.7f));
        EXPECT_FLOAT_EQ(music->volume(), c.volumeScale);
        EXPECT_FALSE(m->IsFading());
        // The next round makes another manager, so this one and its singleton entry must be gone
        // first.
        tw.world().DestroyImmediate(m->gameObject());
        SingletonRegistry::ResetAll();
    }
}

TEST_F(AudioManagerTest, FadeOnASilentSourceStartsTheClipAtOnceAndZeroTimeIsNoFade) {
    AudioManager* m = Make();
    m->PlayFading(AT::Music, 0.0f, AudioClip::Named("music_loop"));
    // Checked before any frame runs: with nothing playing there is no fade-out to wait for.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    // The source is playing now, so this covers the other case: a zero fade time swaps the clip
    // and sets the volume to the scale within one frame.
    m->PlayFading(music, 0.0f, AudioClip::Named("coin"), 0.0f, 0.5f);
    tw.Step();
    EXPECT_EQ(music->clip().name(), "coin");
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

TEST_F(AudioManagerTest, ANewFadeReplacesTheRunningOne) {
    AudioManager* m = Make();
    music->SetClip(AudioClip::Named("music_loop"));
    music->Play();
    m->PlayFading(music, 2.0f, AudioClip::Named("coin"));
    tw.Step(5);
    m->PlayFading(music, 2.0f, AudioClip::Named("blip"));
    // Longer than the whole second fade. Had the first one kept running beside it, it could still
    // have put "coin" on the source.
    tw.Step(FramesFor(3.0f));
    EXPECT_EQ(music->clip().name(), "blip");
}

TEST_F(AudioManagerTest, PackPlaysItsClipsInTurn) {
    // Both gaps are 0 so that the manager does not refuse the pack's own clips.
    AudioManager* m = Make(0.0f, 0.0f);
    auto pack = std::make_shared<AudioPack>();
    pack->audioClips = {AudioClip::Named("blip"), AudioClip::Named("coin")};
    m->PlayAudioPack(pack, AT::SFX);
    EXPECT_EQ(pack->selectedAudioClipIndex, 1);  // Next(true) from 0
    // The pack advances before it plays, so "coin" at index 1 sounds first. The next clip follows
    // after that clip's length plus 1 s, and the cursor wraps to "blip" at index 0.
    const float blipGap = float(AudioClip::Named("coin").length()) + 1.0f;
    tw.Step(FramesFor(blipGap + 0.05f));
    EXPECT_EQ(pack->selectedAudioClipIndex, 0);
}

TEST(AudioPackTest, CursorMovesWrapsAndClamps) {
    AudioPack pack;
    pack.audioClips = {AudioClip::Named("a"), AudioClip::Named("b"), AudioClip::Named("c")};
    struct Step {
        int from;
        bool next;
        bool loop;
        int to;
    };
    // From the last clip, next goes to 0 with looping and stays at 2 without; previous from the
    // first mirrors this. The last two rows are plain moves in the middle, where looping makes no
    // difference.
    for (const Step s : {Step{2, true, true, 0}, Step{0, false, true, 2}, Step{2, true, false, 2},
                         Step{0, false, false, 0}, Step{1, true, false, 2}, Step{1, false, true, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << s.from << (s.next ? " next" : " previous") << (s.loop ? " loop" : ""));
        pack.selectedAudioClipIndex = s.from;
        const AudioClip got = s.next ? pack.Next(s.loop) : pack.Previous(s.loop);
        EXPECT_EQ(pack.selectedAudioClipIndex, s.to);
        EXPECT_EQ(got.name(), pack.audioClips[size_t(s.to)].name());
        EXPECT_EQ(pack.SelectedAudioClip().name(), got.name());
    }
    pack.OnEnable();
    EXPECT_EQ(pack.selectedAudioClipIndex, 0);
    // The draw is random, so the test asks only that each clip comes from the pack, and below that
    // drawing leaves the cursor alone.
    for (int i = 0; i < 20; ++i) {
        const std::string name = pack.GetRandom().name();
        EXPECT_TRUE(name == "a" || name == "b" || name == "c");
    }
    EXPECT_EQ(pack.selectedAudioClipIndex, 0);
    // An empty pack has no index to wrap to: it must answer an invalid clip and keep its cursor at
    // 0.
    AudioPack empty;
    EXPECT_FALSE(empty.Next(true).IsValid());
    EXPECT_EQ(empty.selectedAudioClipIndex, 0);
}

}  // namespace
}  // namespace drapa
