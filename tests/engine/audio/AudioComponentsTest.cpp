// Tests of AudioSource, AudioListener, AudioClip and AudioSystem in a stepped test world on the
// null server: play on awake from a prefab, stopping on deactivation, freeing voices on destroy,
// mute, the listener's pause, clip fields in content, and sources outliving their system.
// Depends on the audio components, NullAudioServer, PrefabLibrary, Instantiate and the test world.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioServer.h"
#include "engine/audio/StockSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PrefabLibrary.h"
#include "engine/core/World.h"
#include "engine/runtime/Time.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

// Runs the audio components in a stepped world and compares what they report with the state of the
// null server behind them. The audio system owns its server, so MakeNullServer also leaves a raw
// pointer through which tests read voices; it is valid only while that system lives. Sources
// usually come from prefab text written to an in-memory file map, loaded by a PrefabLibrary and
// instantiated. Later tests add a second system to check that a voice stays with the system it was
// created on.
std::unique_ptr<NullAudioServer> MakeNullServer(NullAudioServer*& out) {
    auto server = std::make_unique<NullAudioServer>();
    out = server.get();
    return server;
}

// Owns one audio system, registered with the world's loop for the length of a test. The order of
// the members matters for both construction and destruction.
class AudioComponentsTest : public ::testing::Test {
protected:
    AudioComponentsTest() {
        // The prefab text names components by type, so the types have to be registered before a
        // library loads one.
        RegisterType<AudioSource>();
        RegisterType<AudioListener>();
        tw.loop().AddSystem(&system);
    }
    ~AudioComponentsTest() override {
        // Runs while loop and system both still exist, so the loop is not left with a pointer to a
        // dead system.
        tw.loop().RemoveSystem(&system);
        // Pause and volume are static listener state that would otherwise reach the next test.
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
    }

    // Builds a library that reads from the files map instead of the disk. The loader holds this
    // and looks a path up when it is asked, so the library must not outlive the fixture; a missing
    // path gives nullopt.
    PrefabLibrary Library() {
        return PrefabLibrary([this](const std::string& p) -> std::optional<std::string> {
            auto it = files.find(p);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }

    // An active copy of a one-object prefab whose AudioSource has `fields` (JSON members).
    AudioSource* SpawnSource(const std::string& fields) {
        // The fields are spliced in behind the type, with a comma only if there are some: "clip":
        // "coin" yields {"type": "AudioSource", "clip": "coin"}, and an empty string yields
        // {"type": "AudioSource"}.
        files["prefabs/sfx.json"] = R"({"name": "Sfx", "components": [{"type": "AudioSource")" +
                                    (fields.empty() ? "" : ", " + fields) + "}]}";
        // Replaces the library of an earlier call, so the text just written is loaded anew. As a
        // member it also outlives this function, unlike a local one.
        library.emplace(Library());
        GameObject* templ = library->Get("prefabs/sfx");
        EXPECT_NE(templ, nullptr);
        EXPECT_TRUE(library->errors().empty()) << library->errors().front();
        GameObject* copy = Instantiate(templ);
        return copy ? copy->GetComponent<AudioSource>() : nullptr;
    }

    // Length in seconds at normal pitch, looked up by clip name.
    double Length(std::string_view clip) { return AudioClip::Named(std::string(clip)).length(); }
    // Frames of the test world's step that cover `seconds`.
    static int FramesFor(double seconds) {
        // Cuts off the fraction and adds one, so the result does not fall short: 2.5 frames become
        // 3, and exactly 3 become 4.
        return static_cast<int>(seconds / testkit::TestWorld::kFrame) + 1;
    }

    // Must be declared before system, whose initializer fills it in; the other way round, the
    // nullptr here would overwrite the pointer.
    NullAudioServer* server = nullptr;
    AudioSystem system{MakeNullServer(server)};
    // Declared after system and therefore destroyed first, so sources left in the world go while
    // their system still exists.
    testkit::TestWorld tw;
    std::map<std::string, std::string> files;
    std::optional<PrefabLibrary> library;
};

TEST_F(AudioComponentsTest, SystemLoadsTheStockClips) {
    // No clip was added by the test, so the names can only resolve because the system loaded them
    // when it was created.
    for (std::string_view name : GetStockClipNames()) {
        EXPECT_TRUE(AudioClip::Named(std::string(name)).IsValid()) << name;
        EXPECT_GT(Length(name), 0.0) << name;
    }
    EXPECT_EQ(AudioSystem::Current(), &system);
}

TEST_F(AudioComponentsTest, PlayOnAwakeSoundsForTheClipsLengthInRealTime) {
    AudioSource* source = SpawnSource(R"("clip": "chime_up")");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // A frozen game clock does not hold sounds back.
    Time::SetTimeScale(0.0f);
    const double length = Length(StockSound::kChimeUp);
    // If the clip spans n whole frames and a fraction, FramesFor gives n + 1. This stops at n - 1
    // frames, just before the end, and three more reach n + 2, just past it.
    tw.Step(FramesFor(length) - 2);
    EXPECT_TRUE(source->isPlaying());
    tw.Step(3);
    EXPECT_FALSE(source->isPlaying());
    // The time scale is static too and is not restored by the fixture.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioComponentsTest, PlayOnAwakeOffWaitsForPlay) {
    AudioSource* source = SpawnSource(R"("clip": "coin", "playOnAwake": false)");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    // The voice is created on the first play, so a source that has not played holds a null id.
    EXPECT_TRUE(source->voiceId().IsNull()) << "no voice before the first play";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioComponentsTest, FieldsFromContentReachTheVoice) {
    AudioSource* source =
        SpawnSource(R"("clip": "music_loop", "volume": 0.25, "pitch": 2, "loop": true, "mute": false)");
    ASSERT_NE(source, nullptr);
    const VoiceId voice = source->voiceId();
    EXPECT_FLOAT_EQ(server->GetVolume(voice), 0.25f);
    EXPECT_FLOAT_EQ(server->GetPitch(voice), 2.0f);
    EXPECT_TRUE(server->IsLooping(voice));
    // At pitch 2 the clip runs twice as fast, so half its length remains.
    EXPECT_NEAR(server->GetRemainingSeconds(voice), Length(StockSound::kMusicLoop) / 2.0, 1e-3);
    // A full clip length at pitch 2 covers about two passes, so only the loop can keep it playing.
    tw.Step(FramesFor(Length(StockSound::kMusicLoop)));
    EXPECT_TRUE(source->isPlaying()) << "looping";
}

TEST_F(AudioComponentsTest, OutOfRangeContentValuesAreClampedAtFirstUseWithALogLine) {
    // Loading accepts both values without an error. Reading them gives the nearest limit: 3
    // becomes 1, and 0.01 becomes 0.25.
    AudioSource* source = SpawnSource(R"("clip": "coin", "volume": 3, "pitch": 0.01)");
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 0.25f);
    EXPECT_TRUE(tw.log.Contains("AudioSource volume"));
    EXPECT_TRUE(tw.log.Contains("pitch"));
}

TEST_F(AudioComponentsTest, DeactivatingStopsEverythingAndReactivatingPlaysOnAwakeAgain) {
    AudioSource* source = SpawnSource(R"("clip": "music_loop", "loop": true)");
    ASSERT_NE(source, nullptr);
    source->PlayOneShot(AudioClip::Named("coin"), 0.5f);
    EXPECT_EQ(source->CountPlayingOneShots(), 1);
    // Moves the playback on by ten frames, so a resumed sound would have noticeably less than the
    // full length left at the last check.
    tw.Step(10);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->CountPlayingOneShots(), 0);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(server->GetRemainingSeconds(source->voiceId()), Length(StockSound::kMusicLoop), 1e-6)
        << "from the start";
}

TEST_F(AudioComponentsTest, DisablingTheComponentStopsItAndPlayIsThenRefused) {
    AudioSource* source = SpawnSource(R"("clip": "music_loop")");
    ASSERT_NE(source, nullptr);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Both calls are refused and each writes a log line, which makes the expected count 2.
    source->Play();
    source->PlayOneShot(AudioClip::Named("coin"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->CountPlayingOneShots(), 0);
    // The object's name may or may not carry the suffix. The closing quote keeps the two patterns
    // apart, so no line is counted twice.
    EXPECT_EQ(tw.log.Count("disabled or inactive AudioSource of 'Sfx(Clone)'") +
                  tw.log.Count("disabled or inactive AudioSource of 'Sfx'"),
              2);
}

TEST_F(AudioComponentsTest, DestroyingTheObjectFreesTheVoiceAndItsSounds) {
    const std::size_t before = server->CountVoices();
    AudioSource* source = SpawnSource(R"("clip": "music_loop", "loop": true)");
    ASSERT_NE(source, nullptr);
    source->PlayOneShot(AudioClip::Named("sparkle"));
    // The id is kept aside because the source cannot be asked after its object is destroyed.
    const VoiceId voice = source->voiceId();
    // One voice more, although the one-shot plays as well: one-shots run on the source's own
    // voice.
    EXPECT_EQ(server->CountVoices(), before + 1);
    tw.world().Destroy(source->gameObject());
    tw.Step(1);
    EXPECT_EQ(server->CountVoices(), before);
    EXPECT_FALSE(server->IsValidVoice(voice));
}

TEST_F(AudioComponentsTest, ManySelfDestroyingSoundsLeaveNoVoicesBehind) {
    // The template is inactive, so its copies stay silent until they are switched on.
    files["prefabs/pop.json"] = R"({"name": "Pop", "active": false,
        "components": [{"type": "AudioSource", "clip": "pop"}]})";
    PrefabLibrary lib = Library();
    GameObject* templ = lib.Get("prefabs/pop");
    ASSERT_NE(templ, nullptr);
    const std::size_t before = server->CountVoices();
    for (int i = 0; i < 50; ++i) {
        GameObject* copy = Instantiate(templ);
        EXPECT_FALSE(copy->GetComponent<AudioSource>()->isPlaying());
        copy->SetActive(true);  // the way sound templates are fired
        EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
        tw.world().Destroy(copy);
    }
    // One frame completes the fifty destroys requested in the loop, and the voice count must
    // return to its starting value.
    tw.Step(1);
    EXPECT_EQ(server->CountVoices(), before);
}

TEST_F(AudioComponentsTest, MuteSilencesWithoutStopping) {
    AudioSource* source = SpawnSource(R"("clip": "music_loop", "volume": 0.8)");
    ASSERT_NE(source, nullptr);
    source->SetMute(true);
    EXPECT_TRUE(source->isPlaying());
    // Mute sets the voice to 0 while the source remembers its own volume. A change made while
    // muted is therefore stored, and 0.5 reaches the voice only on unmuting.
    EXPECT_FLOAT_EQ(server->GetVolume(source->voiceId()), 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(server->GetVolume(source->voiceId()), 0.0f) << "still muted";
    source->SetMute(false);
    EXPECT_FLOAT_EQ(server->GetVolume(source->voiceId()), 0.5f);
}

TEST_F(AudioComponentsTest, SettersApplyToALiveVoice) {
    AudioSource* source = SpawnSource(R"("clip": "coin")");
    ASSERT_NE(source, nullptr);
    source->SetVolume(0.3f);
    source->SetPitch(1.5f);
    source->SetLoop(true);
    const VoiceId voice = source->voiceId();
    EXPECT_FLOAT_EQ(server->GetVolume(voice), 0.3f);
    EXPECT_FLOAT_EQ(server->GetPitch(voice), 1.5f);
    EXPECT_TRUE(server->IsLooping(voice));
    // A new clip does not touch the sound that is running; the voice picks it up on the next Play.
    source->SetClip(AudioClip::Named("fail"));
    EXPECT_EQ(server->GetClip(voice), AudioClip::Named("coin").id()) << "until the next Play";
    source->Play();
    EXPECT_EQ(server->GetClip(voice), AudioClip::Named("fail").id());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioComponentsTest, ListenerPauseHoldsSourcesAndReachesANewSystem) {
    AudioSource* source = SpawnSource(R"("clip": "coin")");
    ASSERT_NE(source, nullptr);
    AudioListener::SetPause(true);
    EXPECT_TRUE(server->IsPaused());
    // Three times the clip's length passes, yet the sound has not ended, because a paused server
    // does not advance it.
    tw.Step(FramesFor(Length(StockSound::kCoin)) * 3);
    EXPECT_TRUE(source->isPlaying());
    {
        NullAudioServer* other = nullptr;
        // The pause belongs to the listener and not to one system, so a system created during it
        // starts paused. Leaving the block destroys this system and makes the older one current
        // again.
        AudioSystem second(MakeNullServer(other), false);
        EXPECT_TRUE(other->IsPaused());
    }
    EXPECT_EQ(AudioSystem::Current(), &system) << "the older system is current again";
    AudioListener::SetPause(false);
    EXPECT_FALSE(server->IsPaused());
}

TEST_F(AudioComponentsTest, ListenerPauseAndVolumeFollowTheCurrentSystem) {
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.4f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(server->IsPaused());
    EXPECT_FLOAT_EQ(server->GetMasterVolume(), 0.4f);
    AudioListener::SetPause(false);
    EXPECT_FALSE(server->IsPaused());
    // Values above the range are limited to 1 and reported in the log.
    AudioListener::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(tw.log.Contains("listener volume"));
}

TEST_F(AudioComponentsTest, ClipFieldsAreNamesInContentAndSurviveInstantiate) {
    AudioSource* source = SpawnSource(R"("clip": "sparkle", "playOnAwake": false)");
    ASSERT_NE(source, nullptr);
    SaveContext save;
    // A clip is saved as its name, and an empty clip as null, which are the same two forms the
    // loader accepts.
    EXPECT_EQ(FieldCodec<AudioClip>::Save(source->clip(), save), "sparkle");
    EXPECT_TRUE(FieldCodec<AudioClip>::Save(AudioClip(), save).is_null());
    GameObject* copy = Instantiate(source->gameObject());
    AudioSource* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->clip(), source->clip());
    EXPECT_FALSE(copied->playOnAwake());
    // The copy may have no voice yet or one of its own, but must not share the original's, or
    // either source could stop the other's sound.
    EXPECT_TRUE(copied->voiceId().IsNull() || copied->voiceId() != source->voiceId());
}

// One faulty clip value: name becomes the test's suffix, json is inserted into the prefab as raw
// text, and error is the expected end of the message.
struct BadClipCase {
    const char* name;
    const char* json;
    const char* error;
};

class AudioClipFieldErrors : public AudioComponentsTest, public ::testing::WithParamInterface<BadClipCase> {};

TEST_P(AudioClipFieldErrors, NameTheFileObjectAndField) {
    // The value goes in unquoted, so a case brings its own quotes: "3" gives the number 3, and
    // R"("nope")" gives a string.
    files["prefabs/bad.json"] =
        std::string(R"({"name": "Bad", "components": [{"type": "AudioSource", "clip": )") + GetParam().json +
        "}]}";
    PrefabLibrary lib = Library();
    // A faulty field does not stop the load: the prefab is still returned and the problem is
    // listed in errors().
    ASSERT_NE(lib.Get("prefabs/bad"), nullptr);
    ASSERT_FALSE(lib.errors().empty());
    // For the first case the whole line reads: prefabs/bad.json: object 'Bad', AudioSource.clip:
    // unknown audio clip 'nope'.
    EXPECT_EQ(lib.errors().back(),
              std::string("prefabs/bad.json: object 'Bad', AudioSource.clip: ") + GetParam().error);
}

// The last argument names the instances after the case instead of its index; GoogleTest requires
// such names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AudioClipFieldErrors,
                         ::testing::Values(BadClipCase{"Unknown", R"("nope")", "unknown audio clip 'nope'"},
                                           BadClipCase{"Number", "3", "expected an audio clip name or null"},
                                           BadClipCase{"Empty", R"("")",
                                                       "expected an audio clip name or null"}),
                         [](const ::testing::TestParamInfo<BadClipCase>& info) { return info.param.name; });

TEST_F(AudioComponentsTest, ClipOfAFileLoadedAtRunTimeIsRegisteredByName) {
    // 8820 samples last 0.1 s here, which corresponds to 4410 pairs at 44,100 per second.
    const ClipId id = server->CreateClip(PcmBuffer{std::vector<std::int16_t>(2 * 4410, 0)}, "voice-over");
    // The name given here is the one used for lookup; it differs from the "voice-over" passed to
    // the server.
    ASSERT_TRUE(system.clips().Add("voice_over", id));
    const AudioClip clip = AudioClip::Named("voice_over");
    EXPECT_NEAR(clip.length(), 0.1, 1e-9);
    const AudioClip unnamed = AudioClip::FromId(id);
    EXPECT_TRUE(unnamed.IsValid());
    // AudioClip objects do not keep the clip alive. Once the server drops it, both the named and
    // the unnamed one turn invalid, and the length falls to 0.
    server->DestroyClip(id);
    EXPECT_FALSE(clip.IsValid());
    EXPECT_FALSE(unnamed.IsValid());
    EXPECT_DOUBLE_EQ(clip.length(), 0.0);
}

TEST_F(AudioComponentsTest, ClipEqualityIsByNameOrId) {
    EXPECT_EQ(AudioClip::Named("coin"), AudioClip::Named("coin"));
    EXPECT_NE(AudioClip::Named("coin"), AudioClip::Named("pop"));
    EXPECT_EQ(AudioClip(), AudioClip());
    const ClipId coin = system.clips().Find("coin");
    EXPECT_EQ(AudioClip::FromId(coin), AudioClip::FromId(coin));
    // A clip known only by its id is still distinct from the empty clip.
    EXPECT_NE(AudioClip::FromId(coin), AudioClip());
}

TEST_F(AudioComponentsTest, SourcesMoveToANewerSystemWithoutLeavingVoicesBehind) {
    AudioSource* source = SpawnSource(R"("clip": "music_loop", "loop": true)");
    ASSERT_NE(source, nullptr);
    // Includes the voice of the source itself, which is why the count drops by one when the source
    // moves away.
    const std::size_t voicesBefore = server->CountVoices();
    {
        // A newer system whose server reuses the same slots: the old voice id must not reach into it.
        NullAudioServer* other = nullptr;
        AudioSystem next(MakeNullServer(other));
        // Takes a slot on the new server first, so its id may look like the source's old one. The
        // volume change below must leave this voice at its 1.0.
        const VoiceId stranger = other->CreateVoice();
        EXPECT_TRUE(source->isPlaying()) << "still sounding on the system it started on";
        source->SetVolume(0.1f);
        EXPECT_FLOAT_EQ(other->GetVolume(stranger), 1.0f);
        // Play is the moment of the move: the source returns its old voice to the first server and
        // takes a new one on the current system, with the volume of 0.1 it remembered.
        source->Play();
        EXPECT_EQ(server->CountVoices(), voicesBefore - 1) << "the old voice is given back";
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NE(source->voiceId(), stranger);
        EXPECT_FLOAT_EQ(other->GetVolume(source->voiceId()), 0.1f);
    }
    EXPECT_EQ(AudioSystem::Current(), &system);
    EXPECT_FALSE(source->isPlaying()) << "its voice went with the newer system";
    // The source notices that its system is gone and drops the id, so the next Play creates a
    // voice on the first server and restores the count.
    EXPECT_TRUE(source->voiceId().IsNull());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(server->CountVoices(), voicesBefore);
}

TEST_F(AudioComponentsTest, DestroyingASourceGivesItsVoiceBackToItsOwnSystem) {
    AudioSource* source = SpawnSource(R"("clip": "music_loop", "loop": true)");
    ASSERT_NE(source, nullptr);
    const std::size_t voicesBefore = server->CountVoices();
    NullAudioServer* other = nullptr;
    // This system is current when the source is destroyed, but the voice was created on the first
    // server and has to be released there; the new server's count must not change.
    AudioSystem next(MakeNullServer(other));
    const std::size_t otherBefore = other->CountVoices();
    tw.world().Destroy(source->gameObject());
    tw.Step(1);
    EXPECT_EQ(server->CountVoices(), voicesBefore - 1);
    EXPECT_EQ(other->CountVoices(), otherBefore);
}

// Uses no fixture, because the fixture would create an audio system. Both plays are refused
// without a crash, and the missing system is logged at most once for the two.
TEST(AudioSourceWithoutSystem, StaysSilentWithOneWarning) {
    RegisterType<AudioSource>();
    testkit::TestWorld tw;
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    GameObject* go = GameObject::Create("Lonely");
    AudioSource* source = go->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Named("coin"));
    source->Play();
    source->PlayOneShot(AudioClip::Named("coin"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LE(tw.log.Count("no AudioSystem running"), 1);
    tw.world().Destroy(go);
    tw.Step(1);
}

}  // namespace
