// SoundManager: gating by the A/B switch, the player's choice and the configuration's arrival; the
// background music following the switch; one sound object per call, removed after its kill time.
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/core/FeedbackFixture.h"

namespace drapa {
namespace {

// Drives SoundManager through the feedback switches and the preference store, then observes its
// flag, its music object and the number of sounds playing. Make builds a manager with two sound
// templates and runs the frame in which it decides whether sound is active. PlaySound creates
// children of the manager, which steps of the test world then age until their kill time. The
// fixture resets switches and preferences around each test.
class SoundManagerTest : public FeedbackFixture {
protected:
    // Makes a template whose only added component is an AudioSource with the named clip; PlaySound
    // copies it.
    engine::GameObject* SoundTemplate(const std::string& name, const std::string& clip) {
        engine::GameObject* t = tw.world().CreateTemplate(name);
        auto* source = t->AddComponent<engine::AudioSource>();
        source->SetClip(engine::AudioClip::Named(clip));
        return t;
    }
    // A manager with templates for DestroyBall and BallCollide and a music object; one frame run.
    SoundManager* Make() {
        engine::GameObject* go = engine::GameObject::Create("Sounds");
        auto* m = go->AddComponent<SoundManager>();
        m->Sounds.push_back({SoundType::DestroyBall, SoundTemplate("Pop", "pop")});
        m->Sounds.push_back({SoundType::BallCollide, SoundTemplate("Tock", "tock")});
        music = engine::GameObject::Create("Music", go->transform());
        music->AddComponent<engine::AudioSource>()->SetClip(engine::AudioClip::Named("music_loop"));
        // The music starts inactive, so finding it active later proves that the manager turned it
        // on.
        music->SetActive(false);
        m->BackgroundMusic = music;
        // The pairs and the music object have to be in place before this first frame, where the
        // manager applies its decision.
        tw.Step();
        return m;
    }
    engine::GameObject* music = nullptr;
};

TEST_F(SoundManagerTest, SwitchAndStoredChoiceDecideAtStart) {
    struct Case {
        bool useSounds;
        int soundActive;  // -1: never stored (default 1)
        bool expected;
    };
    // Sound needs both the switch and the choice: an unset choice counts as 1, so {true, -1} is
    // on, while {true, 0} and {false, 1} are off.
    for (const Case c : {Case{true, -1, true}, Case{true, 1, true}, Case{true, 0, false},
                         Case{false, 1, false}, Case{false, -1, false}}) {
        SCOPED_TRACE(testing::Message() << c.useSounds << " " << c.soundActive);
        // Without this the last round, which stores nothing, would read the 1 left by the round
        // before.
        Prefs().DeleteAll();
        if (c.soundActive >= 0) Prefs().SetInt("SoundActive", c.soundActive);
        // Captures a copy, since the stored function outlives the loop variable.
        FeedbackSwitches::useSounds = [v = c.useSounds] { return v; };
        SoundManager* m = Make();
        EXPECT_EQ(m->SoundIsActive, c.expected);
        EXPECT_EQ(music->activeSelf(), c.expected);
        m->PlaySound(SoundType::DestroyBall, 5.0f);
        EXPECT_EQ(m->CountPlayingSounds(), c.expected ? 1 : 0);
        tw.world().DestroyImmediate(m->gameObject());
        SingletonRegistry::ResetAll();
    }
}

TEST_F(SoundManagerTest, SilentUntilTheConfigurationArrives) {
    bool ready = false;
    // Captured by reference, so setting the local later is enough: the manager looks again while
    // stepping and turns on within one frame.
    FeedbackSwitches::configInitialized = [&ready] { return ready; };
    SoundManager* m = Make();
    tw.Step(5);
    EXPECT_FALSE(m->SoundIsActive);
    m->PlaySound(SoundType::DestroyBall);
    EXPECT_EQ(m->CountPlayingSounds(), 0);
    ready = true;
    tw.Step();
    EXPECT_TRUE(m->SoundIsActive);
    EXPECT_TRUE(music->activeSelf());
}

TEST_F(SoundManagerTest, SwitchSoundCannotTurnOnWithoutTheAbSwitch) {
    SoundManager* m = Make();
    ASSERT_TRUE(m->SoundIsActive);
    m->SwitchSound(false);
    EXPECT_FALSE(music->activeSelf());
    // Switching off needs no permission, but switching on asks the switch again and is refused
    // here.
    FeedbackSwitches::useSounds = [] { return false; };
    m->SwitchSound(true);
    EXPECT_FALSE(m->SoundIsActive);
    EXPECT_FALSE(music->activeSelf());
}

TEST_F(SoundManagerTest, SoundObjectsLiveForTheirKillTime) {
    SoundManager* m = Make();
    m->PlaySound(SoundType::BallCollide, 0.25f);
    m->PlaySound(SoundType::DestroyBall, 5.0f);
    m->PlaySound(SoundType::DestroyBall, 5.0f);  // overlapping sounds are independent objects
    EXPECT_EQ(m->CountPlayingSounds(), 3);
    // The copies are appended after the music child, so the last child is the latest sound.
    auto* copy = m->transform()->children().back()->gameObject();
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->GetComponent<engine::AudioSource>()->isPlaying());
    // Time since the calls: at 0.2 s all three live, at 0.3 s the 0.25 s one is gone, at 4.9 s two
    // remain, and at 5.1 s none.
    tw.Step(FramesFor(0.2f));
    EXPECT_EQ(m->CountPlayingSounds(), 3);
    tw.Step(FramesFor(0.1f));
    EXPECT_EQ(m->CountPlayingSounds(), 2);
    tw.Step(FramesFor(4.6f));
    EXPECT_EQ(m->CountPlayingSounds(), 2);
    tw.Step(FramesFor(0.2f));
    EXPECT_EQ(m->CountPlayingSounds(), 0);
}

TEST_F(SoundManagerTest, TypeWithoutPairPlaysNothingAndFirstPairWins) {
    SoundManager* m = Make();
    m->PlaySound(SoundType::Jump);
    EXPECT_EQ(m->CountPlayingSounds(), 0);
    // Goes to index 1, behind the "Pop" pair of the same type at index 0; the search stops at the
    // first match, so "Pop" is played.
    m->Sounds.insert(m->Sounds.begin() + 1,
                     SoundPair{SoundType::DestroyBall, SoundTemplate("Other", "blip")});
    m->PlaySound(SoundType::DestroyBall);
    ASSERT_EQ(m->CountPlayingSounds(), 1);
    EXPECT_EQ(m->transform()->children().back()->gameObject()->name(), "Pop (sound)");
}

TEST_F(SoundManagerTest, SoundTypeNamesRoundTrip) {
    // Walks the values from 0 through BallCollide; a type placed after BallCollide would fall
    // outside this check.
    for (int i = 0; i <= int(SoundType::BallCollide); ++i)
        EXPECT_EQ(ParseSoundType(GetSoundTypeName(SoundType(i))), SoundType(i));
    EXPECT_EQ(ParseSoundType("Nope"), std::nullopt);
}

}  // namespace
}  // namespace drapa
