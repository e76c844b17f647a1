// Tests of the null audio server: clip and voice handles, the is-playing clock under a driven time,
// one-shot bookkeeping, pause, pitch and destroying clips in use. Depends on NullAudioServer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/NullAudioServer.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

// Silence is enough because the null server works from a clip's length. Rounding to whole frames
// before multiplying by the channels keeps the sample count even.
PcmBuffer Silence(double seconds) {
    PcmBuffer pcm;
    pcm.samples.assign(static_cast<std::size_t>(std::llround(seconds * kAudioSampleRate)) * kAudioChannels,
                       0);
    return pcm;
}

// Gives each test a server with a one-second clip and a voice that has no clip yet. The member
// order matters: the initialisers of the clip and the voice call the server, so it has to be
// declared first.
class NullAudioServerTest : public ::testing::Test {
protected:
    NullAudioServer server;
    testkit::LogCapture log;
    ClipId second = server.CreateClip(Silence(1.0), "second");
    VoiceId voice = server.CreateVoice();

    // Moves time on by the given total, split into equal updates: Advance(0.99, 50) makes 50 calls
    // of 0.0198 s. No real time passes, so the tests do not depend on the machine's speed.
    void Advance(double seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            server.Update(seconds / steps);
    }
};

TEST_F(NullAudioServerTest, ClipKnowsItsLength) {
    EXPECT_TRUE(server.IsValidClip(second));
    EXPECT_DOUBLE_EQ(server.GetClipLength(second), 1.0);
    EXPECT_DOUBLE_EQ(server.GetClipLength(server.CreateClip(Silence(0.25), "quarter")), 0.25);
    // A null id has length zero, so callers can ask without checking first.
    EXPECT_DOUBLE_EQ(server.GetClipLength(ClipId{}), 0.0);
}

TEST_F(NullAudioServerTest, MalformedPcmIsRefusedWithALogLine) {
    PcmBuffer odd;
    // Three samples are one and a half stereo frames. Both this buffer and the empty one are
    // refused with the same message, hence the count of two.
    odd.samples = {1, 2, 3};
    EXPECT_TRUE(server.CreateClip(PcmBuffer{}, "empty").IsNull());
    EXPECT_TRUE(server.CreateClip(odd, "odd").IsNull());
    EXPECT_EQ(log.Count("no whole stereo frames"), 2);
}

TEST_F(NullAudioServerTest, PlaysForTheClipsLengthThenStops) {
    server.SetClip(voice, second);
    server.Play(voice);
    EXPECT_TRUE(server.IsPlaying(voice));
    // Stops just short of the end, at 0.99 s of 1.0; the next step reaches 1.01 s.
    Advance(0.99, 50);
    EXPECT_TRUE(server.IsPlaying(voice));
    Advance(0.02);
    EXPECT_FALSE(server.IsPlaying(voice));
}

struct PitchCase {
    float pitch;
    double seconds;  // how long a one-second clip plays
};

// Combines the fixture's server and voice with a pitch as the test's parameter.
class NullServerPitch : public NullAudioServerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(NullServerPitch, PitchScalesHowLongTheClipPlays) {
    const PitchCase c = GetParam();
    server.SetClip(voice, second);
    server.SetPitch(voice, c.pitch);
    server.Play(voice);
    EXPECT_NEAR(server.GetRemainingSeconds(voice), c.seconds, 1e-4);
    // Playing time is the length divided by the pitch: at pitch 4 the one-second clip lasts 0.25
    // s, so it still plays at 0.24 s and has ended at 0.26 s.
    Advance(c.seconds - 0.01);
    EXPECT_TRUE(server.IsPlaying(voice));
    Advance(0.02);
    EXPECT_FALSE(server.IsPlaying(voice));
}

INSTANTIATE_TEST_SUITE_P(Pitches, NullServerPitch,
                         ::testing::Values(PitchCase{1.0f, 1.0}, PitchCase{2.0f, 0.5}, PitchCase{0.5f, 2.0},
                                           PitchCase{4.0f, 0.25}));

TEST_F(NullAudioServerTest, PitchChangeAppliesFromTheNextPlay) {
    server.SetClip(voice, second);
    server.Play(voice);
    server.SetPitch(voice, 2.0f);
    // The duration is fixed when Play is called, so the sound already running keeps its full
    // second. The second Play picks up the new pitch and lasts half as long.
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 1.0, 1e-9);
    server.Play(voice);
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 0.5, 1e-4);
}

TEST_F(NullAudioServerTest, LoopKeepsPlayingAndWrapsItsClock) {
    server.SetClip(voice, second);
    server.SetLoop(voice, true);
    server.Play(voice);
    // Thirteen steps of 0.25 s: three full loops and a quarter of the fourth, which leaves 0.75 s.
    Advance(3.25, 13);
    EXPECT_TRUE(server.IsPlaying(voice));
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 0.75, 1e-9);
    Advance(10.5);  // one long frame spanning many loops
    // 3.25 + 10.5 = 13.75 s since Play, so 0.25 s of the current loop is left. Taking off a single
    // loop length per update would not be enough for a step this long.
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 0.25, 1e-9);
    server.Stop(voice);
    EXPECT_FALSE(server.IsPlaying(voice));
}

TEST_F(NullAudioServerTest, PlayRestartsFromTheBeginning) {
    server.SetClip(voice, second);
    server.Play(voice);
    Advance(0.6);
    server.Play(voice);
    // The two steps add up to 1.2 s, past the clip's end, so it can only still be playing because
    // the second Play reset the clock. 0.4 s remains.
    Advance(0.6);
    EXPECT_TRUE(server.IsPlaying(voice));
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 0.4, 1e-9);
}

TEST_F(NullAudioServerTest, OneShotsAreCountedApartAndRetireOnTheirOwn) {
    const ClipId blip = server.CreateClip(Silence(0.1), "blip");
    server.PlayOneShot(voice, blip, 1.0f);
    server.PlayOneShot(voice, blip, 0.5f);
    server.PlayOneShot(voice, second, 1.0f);
    EXPECT_EQ(server.CountOneShots(voice), 3);
    EXPECT_FALSE(server.IsPlaying(voice)) << "one-shots are not the voice's own clip";
    // Ends the two 0.1 s blips and leaves the one-second shot with 0.85 s, which the next step of
    // 0.9 s uses up.
    Advance(0.15);
    EXPECT_EQ(server.CountOneShots(voice), 1);
    Advance(0.9);
    EXPECT_EQ(server.CountOneShots(voice), 0);
}

TEST_F(NullAudioServerTest, PlayLeavesOneShotsAndStopEndsBoth) {
    server.SetClip(voice, second);
    server.PlayOneShot(voice, second, 1.0f);
    server.Play(voice);
    EXPECT_EQ(server.CountOneShots(voice), 1);
    server.Stop(voice);
    EXPECT_FALSE(server.IsPlaying(voice));
    EXPECT_EQ(server.CountOneShots(voice), 0);
}

TEST_F(NullAudioServerTest, PauseHoldsEverySoundUntilResumed) {
    server.SetClip(voice, second);
    server.Play(voice);
    server.PlayOneShot(voice, second, 1.0f);
    Advance(0.5);
    server.SetPaused(true);
    EXPECT_TRUE(server.IsPaused());
    // Thirty seconds pass in updates but none on the clocks: the remaining time is still the 0.5 s
    // from before the pause.
    Advance(30.0, 10);
    EXPECT_TRUE(server.IsPlaying(voice));
    EXPECT_EQ(server.CountOneShots(voice), 1);
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 0.5, 1e-9);
    // A sound started during the pause waits too.
    const VoiceId other = server.CreateVoice();
    server.SetClip(other, second);
    server.Play(other);
    Advance(5.0);
    EXPECT_TRUE(server.IsPlaying(other));
    server.SetPaused(false);
    // Time runs again for both voices: 0.6 s is more than the 0.5 s left on the first, while the
    // one started in the pause still has 0.4 s.
    Advance(0.6);
    EXPECT_FALSE(server.IsPlaying(voice));
    EXPECT_TRUE(server.IsPlaying(other));
}

TEST_F(NullAudioServerTest, BadTimeStepsDoNotMoveTheClock) {
    server.SetClip(voice, second);
    server.Play(voice);
    // NaN matters most here: added to a clock it would turn it into NaN, and no later update could
    // bring it back.
    for (double dt : {-1.0, std::numeric_limits<double>::quiet_NaN(), 0.0})
        server.Update(dt);
    EXPECT_NEAR(server.GetRemainingSeconds(voice), 1.0, 1e-9);
}

TEST_F(NullAudioServerTest, PlayWithoutAClipLogsAndStaysSilent) {
    server.Play(voice);
    EXPECT_FALSE(server.IsPlaying(voice));
    server.PlayOneShot(voice, ClipId{}, 1.0f);
    EXPECT_EQ(server.CountOneShots(voice), 0);
    // The two calls report different things: Play finds no clip on the voice, PlayOneShot is
    // handed a null one.
    EXPECT_TRUE(log.Contains("without a valid clip"));
    EXPECT_TRUE(log.Contains("invalid clip"));
}

TEST_F(NullAudioServerTest, DestroyingAClipInUseSilencesItEverywhere) {
    const ClipId blip = server.CreateClip(Silence(0.5), "blip");
    const VoiceId other = server.CreateVoice();
    server.SetClip(voice, second);
    server.Play(voice);
    server.PlayOneShot(voice, blip, 1.0f);
    server.PlayOneShot(other, second, 1.0f);
    server.PlayOneShot(other, blip, 1.0f);

    server.DestroyClip(second);
    EXPECT_FALSE(server.IsValidClip(second));
    EXPECT_FALSE(server.IsPlaying(voice));
    EXPECT_TRUE(server.GetClip(voice).IsNull());
    // Each voice keeps its blip, so one-shots are removed by clip and not by clearing the whole
    // voice.
    EXPECT_EQ(server.CountOneShots(voice), 1);
    EXPECT_EQ(server.CountOneShots(other), 1);
    server.Play(voice);  // nothing left to play
    EXPECT_FALSE(server.IsPlaying(voice));
    server.DestroyClip(second);  // twice is harmless
}

TEST_F(NullAudioServerTest, StaleIdsMissEvenWhenTheirSlotIsReused) {
    server.DestroyClip(second);
    const ClipId reused = server.CreateClip(Silence(2.0), "reused");
    // The new clip takes the old one's slot, so the index alone cannot tell them apart: the rest
    // of the id must differ for the old one to be refused.
    EXPECT_EQ(reused.index, second.index);
    EXPECT_FALSE(server.IsValidClip(second));
    // Zero, not 2.0: the stale id must not read the length of the clip that now sits in its slot.
    EXPECT_DOUBLE_EQ(server.GetClipLength(second), 0.0);

    server.DestroyVoice(voice);
    const VoiceId next = server.CreateVoice();
    EXPECT_FALSE(server.IsValidVoice(voice));
    // Calls through the destroyed voice's id must have no effect on the new voice, which may have
    // taken over its slot.
    server.SetClip(voice, reused);
    server.Play(voice);
    EXPECT_FALSE(server.IsPlaying(next));
    EXPECT_TRUE(server.GetClip(next).IsNull());
}

// One input for both volume setters, the value expected back, and whether each setter should log.
struct VolumeCase {
    float in;
    float out;
    bool logs;
};

class NullServerVolume : public NullAudioServerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(NullServerVolume, VolumeIsClampedAndBadValuesAreLogged) {
    const VolumeCase c = GetParam();
    server.SetVolume(voice, c.in);
    EXPECT_FLOAT_EQ(server.GetVolume(voice), c.out);
    server.SetMasterVolume(c.in);
    EXPECT_FLOAT_EQ(server.GetMasterVolume(), c.out);
    // Two lines because the voice's setter and the master's each report the same bad value.
    EXPECT_EQ(log.lines().size(), c.logs ? 2u : 0u);
}

// The limits 0 and 1 are valid and log nothing. 1.5 and -0.5 go to the nearer limit, while NaN,
// which has no nearer limit, ends at 1.
INSTANTIATE_TEST_SUITE_P(Values, NullServerVolume,
                         ::testing::Values(VolumeCase{0.4f, 0.4f, false}, VolumeCase{0.0f, 0.0f, false},
                                           VolumeCase{1.0f, 1.0f, false}, VolumeCase{1.5f, 1.0f, true},
                                           VolumeCase{-0.5f, 0.0f, true},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 1.0f, true}));

struct PitchValueCase {
    float in;
    float out;
};

class NullServerPitchValue : public NullAudioServerTest,
                             public ::testing::WithParamInterface<PitchValueCase> {};

TEST_P(NullServerPitchValue, PitchIsClampedAndQuantised) {
    server.SetPitch(voice, GetParam().in);
    EXPECT_FLOAT_EQ(server.GetPitch(voice), GetParam().out);
}

// Pitch is kept in steps of 0.01 between 0.25 and 4, so 1.234 becomes 1.23. Values that are not
// finite end at 1: infinity does not go to the upper limit.
INSTANTIATE_TEST_SUITE_P(Values, NullServerPitchValue,
                         ::testing::Values(PitchValueCase{1.0f, 1.0f}, PitchValueCase{1.234f, 1.23f},
                                           PitchValueCase{10.0f, 4.0f}, PitchValueCase{0.1f, 0.25f},
                                           PitchValueCase{-1.0f, 0.25f},
                                           PitchValueCase{std::numeric_limits<float>::infinity(), 1.0f},
                                           PitchValueCase{std::numeric_limits<float>::quiet_NaN(), 1.0f}));

TEST(CreateAudioServer, HeadlessIsTheNullServer) {
    // True asks for the headless server, so no driver has to be set up for this test.
    const std::unique_ptr<AudioServer> server = CreateAudioServer(true);
    EXPECT_STREQ(server->GetBackendName(), "null");
    EXPECT_FALSE(server->IsAudible());
}

}  // namespace
