// Tests of the synthesiser: pitch, length, envelopes, filters, pan, the stock sounds and the music
// loop's seam. Depends on SoundSynth, StockSounds and the test log capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/StockSounds.h"
#include "engine/core/Log.h"
#include "testkit/TestWorld.h"

namespace {

using namespace engine;

// The smallest patch that can sound: one layer with one note, starting at 0 with velocity 1. The
// other settings keep their defaults, so a test can change one and know that any difference comes
// from it.
SoundPatch OneNote(Waveform wave, double hz, double length, Envelope envelope = {}) {
    Layer layer;
    layer.wave = wave;
    layer.envelope = envelope;
    layer.notes = {Note{hz, 0.0, length, 1.0f}};
    SoundPatch patch;
    patch.name = "test";
    patch.layers = {layer};
    return patch;
}

// An envelope that stays almost level: 1 ms of attack, 1 ms of decay to a sustain of 1.0 and 10 ms
// of release. It keeps the fades out of pitch and level measurements, and it makes a note 0.01 s
// longer.
Envelope Flat() {
    return Envelope{EnvelopeKind::Adsr, 0.001f, 0.001f, 1.0f, 0.01f};
}

// Rounds to the nearest frame, so expected lengths and sample positions are not one short through
// truncation.
std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kAudioSampleRate));
}

// Rising zero crossings of the left channel per second, over [from, to) seconds.
double MeasureFrequency(const PcmBuffer& pcm, double from, double to) {
    const std::size_t a = Frames(from);
    // Keeps the window inside the buffer when a test asks for more than was rendered.
    const std::size_t b = std::min(Frames(to), pcm.FrameCount());
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        // Counts one crossing per cycle, from below zero to zero or above. 440 Hz over 0.3 s gives
        // about 132 crossings, and 132 / 0.3 = 440. One crossing more or less at the window's
        // edges shifts the result by 1 / window, about 3.3 Hz here.
        if (pcm.samples[(i - 1) * 2] < 0 && pcm.samples[i * 2] >= 0) ++crossings;
    }
    return crossings / (static_cast<double>(b - a) / kAudioSampleRate);
}

// Largest absolute sample, over both sides by default. Channel 0 takes the even positions, the
// left side, and channel 1 the odd ones. An empty buffer gives 0.
int Peak(const PcmBuffer& pcm, int channel = -1) {
    int peak = 0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
    }
    return peak;
}

// Mean absolute sample-to-sample step relative to the mean level: high for bright sounds.
double Brightness(const PcmBuffer& pcm) {
    double steps = 0.0;
    double level = 0.0;
    for (std::size_t i = 1; i < pcm.FrameCount(); ++i) {
        steps += std::abs(pcm.samples[i * 2] - pcm.samples[(i - 1) * 2]);
        level += std::abs(pcm.samples[i * 2]);
    }
    // The floor of 1 avoids dividing by zero on a silent buffer. As the level divides out, sounds
    // of different loudness can be compared.
    return steps / std::max(level, 1.0);
}

// NullAudioServerTest.cpp has a different struct of this name. The unnamed namespace keeps the two
// apart if both files are linked into one program.
struct PitchCase {
    Waveform wave;
    double hz;
};

class SynthPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthPitch, OscillatorPlaysTheNotesFrequency) {
    const PitchCase c = GetParam();
    // Measured from 0.1 to 0.4 s of a 0.5 s note, clear of the attack and the release.
    const PcmBuffer pcm = RenderSoundPatch(OneNote(c.wave, c.hz, 0.5, Flat()));
    // The 4 Hz cover one miscounted crossing in the 0.3 s window, and the 1 % grows with the
    // pitch: at 440 Hz the limit is 8.4 Hz.
    EXPECT_NEAR(MeasureFrequency(pcm, 0.1, 0.4), c.hz, c.hz * 0.01 + 4.0);
}

INSTANTIATE_TEST_SUITE_P(Waves, SynthPitch,
                         ::testing::Values(PitchCase{Waveform::Sine, 440.0},
                                           PitchCase{Waveform::Triangle, 440.0},
                                           PitchCase{Waveform::Square, 440.0},
                                           PitchCase{Waveform::Saw, 440.0}, PitchCase{Waveform::Sine, 1000.0},
                                           PitchCase{Waveform::Square, 2093.0},
                                           PitchCase{Waveform::Triangle, 130.8}));

TEST(SoundSynth, MidiNotesFollowEqualTemperament) {
    // Note 69 is 440 Hz and twelve notes double the frequency: 81 gives 880, and 60 lies nine
    // semitones below, 440 x 2^(-9/12) = 261.626.
    EXPECT_DOUBLE_EQ(MidiNoteToHz(69), 440.0);
    EXPECT_NEAR(MidiNoteToHz(60), 261.626, 0.001);
    EXPECT_NEAR(MidiNoteToHz(81), 880.0, 1e-9);
}

TEST(SoundSynth, PitchSweepReachesItsRatioAndHolds) {
    SoundPatch patch = OneNote(Waveform::Sine, 400.0, 0.6, Flat());
    // Doubles the frequency within 0.2 s, from 400 to 800 Hz.
    patch.layers[0].sweep = {2.0f, 0.2f};
    const PcmBuffer pcm = RenderSoundPatch(patch);
    // The window holds just 8 cycles, so one crossing counts for 50 Hz, and the sweep has already
    // begun; hence the wide limit. The second window starts after the sweep has ended and can be
    // judged more tightly.
    EXPECT_NEAR(MeasureFrequency(pcm, 0.0, 0.02), 400.0, 60.0);
    EXPECT_NEAR(MeasureFrequency(pcm, 0.3, 0.55), 800.0, 10.0);
}

TEST(SoundSynth, DetunedPairKeepsThePitch) {
    // Sines: two detuned saws drift through every phase offset, and halfway they read as an octave.
    SoundPatch patch = OneNote(Waveform::Sine, 220.0, 0.6, Flat());
    patch.layers[0].detune = 10.0f;
    const PcmBuffer pcm = RenderSoundPatch(patch);
    // The detune of 10 cents is shared between two voices, so the middle of the pair lies 5 cents
    // up, at about 220.6 Hz.
    EXPECT_NEAR(MeasureFrequency(pcm, 0.1, 0.5), 220.0 * std::pow(2.0, 5.0 / 1200.0), 6.0);
}

// One note with its envelope, start, length and echo, and the length the render should have. The
// label appears in failure messages.
struct LengthCase {
    const char* what;
    Envelope envelope;
    double at;
    double length;
    Echo echo;
    double expectedSeconds;
};

class SynthLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SynthLength, RenderedLengthIsStartPlusNotePlusTails) {
    const LengthCase c = GetParam();
    SoundPatch patch = OneNote(Waveform::Triangle, 440.0, c.length, c.envelope);
    patch.layers[0].notes[0].at = c.at;
    patch.echo = c.echo;
    const PcmBuffer pcm = RenderSoundPatch(patch);
    EXPECT_EQ(pcm.samples.size() % 2, 0u);
    // Two frames of slack allow for rounding in the separate parts of the sum.
    EXPECT_NEAR(static_cast<double>(pcm.FrameCount()), c.expectedSeconds * kAudioSampleRate, 2.0) << c.what;
    // No slack here: the frame count predicted without rendering must match the rendered buffer
    // exactly.
    EXPECT_EQ(pcm.FrameCount(), GetPatchFrameCount(patch)) << c.what;
}

// Takes 0.3 s to decay, longer than the 0.2 s notes it is used with, so the note ends while it is
// still audible. A Decay envelope adds no time after the note.
const Envelope kPluck{EnvelopeKind::Decay, 0.002f, 0.3f, 0.0f, 0.0f};
// A held note sounds for its full length and then fades over its release, which adds 0.1 s.
const Envelope kHeld{EnvelopeKind::Adsr, 0.01f, 0.05f, 0.6f, 0.1f};

// The late pluck is 0.1 + 0.2 = 0.3 s. In the echo case 0.1 x 0.1 x 0.1 = 0.001, which is 60 dB
// down, so three repeats are kept and the render lasts 0.2 + 0.45 = 0.65 s. An echo with no mix
// cannot be heard and must not lengthen the clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthLength,
    ::testing::Values(LengthCase{"pluck", kPluck, 0.0, 0.2, {}, 0.2},
                      LengthCase{"late pluck", kPluck, 0.1, 0.2, {}, 0.3},
                      LengthCase{"held adds its release", kHeld, 0.0, 0.2, {}, 0.3},
                      // feedback 0.1: 3 repeats to fall 60 dB, the last on the right at 1.5 x delay
                      LengthCase{"echo tail", kPluck, 0.0, 0.2, Echo{0.1f, 0.1f, 0.5f}, 0.2 + 0.1 * 1.5 * 3},
                      LengthCase{"echo without mix adds nothing", kPluck, 0.0, 0.2, Echo{0.1f, 0.5f, 0.0f},
                                 0.2}));

TEST(SoundSynth, LoudestSampleSitsAtThePeakWithoutClipping) {
    for (float peak : {0.2f, 0.7f, 1.0f}) {
        SoundPatch patch = OneNote(Waveform::Square, 300.0, 0.3, Flat());
        patch.layers[0].gain = 25.0f;  // far past full scale before scaling
        patch.peak = peak;
        const PcmBuffer pcm = RenderSoundPatch(patch);
        // The mix is scaled as a whole so that its loudest sample meets the peak: 0.2 x 32767 is
        // about 6553, whatever the layer's gain. Merely cutting off samples above full scale would
        // miss that value.
        EXPECT_NEAR(Peak(pcm), peak * 32767.0, 2.0) << peak;
    }
}

TEST(SoundSynth, NotesFadeInAndOutWithoutClicks) {
    for (const Envelope& envelope : {kPluck, kHeld, Flat()}) {
        const PcmBuffer pcm = RenderSoundPatch(OneNote(Waveform::Square, 500.0, 0.2, envelope));
        ASSERT_GT(pcm.FrameCount(), 10u);
        // A square wave jumps straight to full level, so a small first sample can only come from
        // the fade. 200 is under 1 % of full scale. The last two samples are the left and right of
        // the final frame.
        EXPECT_LT(std::abs(pcm.samples[0]), 200);
        EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - 2]), 200);
        EXPECT_LT(std::abs(pcm.samples.back()), 200);
    }
}

TEST(SoundSynth, PluckDecaysBySixtyDecibelsOverItsDecayTime) {
    Envelope pluck{EnvelopeKind::Decay, 0.001f, 0.4f, 0.0f, 0.0f};
    const PcmBuffer pcm = RenderSoundPatch(OneNote(Waveform::Sine, 1000.0, 1.0, pluck));
    // The window of 5 ms holds five cycles at 1000 Hz, so it is sure to contain a crest, yet is
    // short enough that the decay across it is under 1 dB.
    auto levelAt = [&](double t) {
        int peak = 0;
        for (std::size_t i = Frames(t); i < Frames(t + 0.005); ++i)
            peak = std::max(peak, std::abs(pcm.samples[i * 2]));
        return peak;
    };
    const double drop = 20.0 * std::log10(static_cast<double>(levelAt(0.4)) / levelAt(0.0));
    // 60 dB down is one thousandth of the level, at most about 33 steps of a 16-bit sample, so
    // rounding alone shifts the result; the 3 dB allow for that.
    EXPECT_NEAR(drop, -60.0, 3.0);
}

TEST(SoundSynth, LowpassDarkensNoiseAndHighpassBrightensIt) {
    const SoundPatch plain = OneNote(Waveform::Noise, 0.0, 0.3, Flat());
    // Both variants are copies of the same patch and share its noise seed, so a difference in
    // brightness comes from the filter.
    SoundPatch dark = plain;
    dark.layers[0].lowpass = 500.0f;
    SoundPatch bright = plain;
    bright.layers[0].highpass = 6000.0f;
    const double base = Brightness(RenderSoundPatch(plain));
    EXPECT_LT(Brightness(RenderSoundPatch(dark)), base * 0.3);
    EXPECT_GT(Brightness(RenderSoundPatch(bright)), base * 1.2);
}

TEST(SoundSynth, ResonantSweepingFilterStaysFinite) {
    SoundPatch patch = OneNote(Waveform::Saw, 110.0, 0.5, Flat());
    patch.layers[0].lowpass = 20000.0f;  // above Nyquist at the start: must be clamped
    patch.layers[0].filterSweep = 0.001f;
    patch.layers[0].resonance = 20.0f;
    testkit::LogCapture log;
    const PcmBuffer pcm = RenderSoundPatch(patch);
    EXPECT_FALSE(log.Contains("non-finite"));
    // Samples that are not finite are replaced by zero, so a check for sound is needed beside the
    // log check.
    EXPECT_GT(Peak(pcm), 1000);
}

TEST(SoundSynth, PanSendsALayerToOneSide) {
    SoundPatch patch = OneNote(Waveform::Sine, 440.0, 0.2, Flat());
    patch.layers[0].pan = -1.0f;
    const PcmBuffer left = RenderSoundPatch(patch);
    EXPECT_GT(Peak(left, 0), 10000);
    // Nearly nothing may leak to the right. With the pan at 0 the two sides must then match to
    // within rounding.
    EXPECT_LT(Peak(left, 1), 5);
    patch.layers[0].pan = 0.0f;
    const PcmBuffer centre = RenderSoundPatch(patch);
    EXPECT_NEAR(Peak(centre, 0), Peak(centre, 1), 2);
}

TEST(SoundSynth, NoiseIsRepeatableBySeedAndDiffersAcrossSeeds) {
    SoundPatch patch = OneNote(Waveform::Noise, 0.0, 0.1, Flat());
    // Rendering the same patch again must give identical samples, so the noise may depend on the
    // seed but not on state left by an earlier render.
    const PcmBuffer first = RenderSoundPatch(patch);
    EXPECT_EQ(first.samples, RenderSoundPatch(patch).samples);
    patch.layers[0].seed = 2;
    EXPECT_NE(first.samples, RenderSoundPatch(patch).samples);
}

TEST(SoundSynth, BadNotesAreSkippedWithALogLine) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    SoundPatch patch = OneNote(Waveform::Sine, 440.0, 0.2, Flat());
    // The four bad notes are, in order: frequency NaN, start before 0, an absurd length, and a
    // pitch too high for the sample rate. Each has one fault, so each check is exercised by
    // itself.
    patch.layers[0].notes.push_back(Note{kNan, 0.0, 0.2, 1.0f});
    patch.layers[0].notes.push_back(Note{440.0, -1.0, 0.2, 1.0f});
    patch.layers[0].notes.push_back(Note{440.0, 0.0, 1e9, 1.0f});
    patch.layers[0].notes.push_back(Note{30000.0, 0.0, 0.2, 1.0f});  // above Nyquist
    testkit::LogCapture log;
    const PcmBuffer pcm = RenderSoundPatch(patch);
    EXPECT_EQ(log.Count("bad time, length, frequency"), 1) << "one line, then a count";
    // Repeated lines are held back and counted. The total is written when they are flushed, so the
    // second count has to come after this call.
    engine::Log::FlushRepeats();
    EXPECT_EQ(log.Count("bad time, length, frequency or velocity; skipped (4 times in all)"), 1);
    EXPECT_NEAR(MeasureFrequency(pcm, 0.05, 0.15), 440.0, 10.0);
    // 0.2 s of note and 0.01 s of release: the skipped notes must not count towards the length, or
    // the one of 1e9 s would ask for an enormous buffer.
    EXPECT_NEAR(static_cast<double>(pcm.FrameCount()), 0.21 * kAudioSampleRate, 2.0);
}

TEST(SoundSynth, PatchWithoutUsableNotesRendersNothing) {
    // The patch's one note has a negative frequency and is skipped, so nothing is left to render
    // and the result is empty, not a silent clip.
    SoundPatch patch = OneNote(Waveform::Sine, -5.0, 0.2, Flat());
    testkit::LogCapture log;
    EXPECT_TRUE(RenderSoundPatch(patch).samples.empty());
    EXPECT_TRUE(log.Contains("has no notes"));
}

TEST(SoundSynth, NanGainIsZeroedAndReportedAsSilent) {
    SoundPatch patch = OneNote(Waveform::Sine, 440.0, 0.1, Flat());
    patch.layers[0].gain = std::numeric_limits<float>::quiet_NaN();
    testkit::LogCapture log;
    const PcmBuffer pcm = RenderSoundPatch(patch);
    // A NaN gain spoils each sample it touches. They become zero before conversion, as turning NaN
    // into an integer is undefined in C++.
    EXPECT_EQ(Peak(pcm), 0);
    EXPECT_TRUE(log.Contains("non-finite"));
    EXPECT_TRUE(log.Contains("renders silent"));
}

// Runs the checks below once for each stock effect, so a new patch is covered as soon as it joins
// the list.
class StockSoundCase : public ::testing::TestWithParam<SoundPatch> {};

TEST_P(StockSoundCase, IsAudibleShortUnclippedAndCleanAtTheEdges) {
    const SoundPatch& patch = GetParam();
    testkit::LogCapture log;
    const PcmBuffer pcm = RenderSoundPatch(patch);
    // A clean render logs nothing; the first line is added to the message to show what went wrong.
    EXPECT_TRUE(log.lines().empty()) << patch.name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    ASSERT_GT(pcm.FrameCount(), 0u) << patch.name;
    EXPECT_EQ(pcm.FrameCount(), GetPatchFrameCount(patch)) << patch.name;
    EXPECT_LE(pcm.LengthSeconds(), 2.0) << patch.name << " is an effect, not a tune";
    EXPECT_NEAR(Peak(pcm), patch.peak * 32767.0, 2.0) << patch.name;
    EXPECT_LT(Peak(pcm), 32767) << patch.name;
    // Both sides are checked separately, because the overall peak could come from one of them
    // while the other is silent.
    EXPECT_GT(Peak(pcm, 0), 1000) << patch.name;
    EXPECT_GT(Peak(pcm, 1), 1000) << patch.name;
    EXPECT_LT(std::abs(pcm.samples[0]), 300) << patch.name;
    EXPECT_LT(std::abs(pcm.samples.back()), 300) << patch.name;
}

// The patch's name becomes part of the test's name. gtest accepts letters, digits and underscores
// there and needs each name to be unique, so stock sounds have to be named accordingly.
INSTANTIATE_TEST_SUITE_P(All, StockSoundCase, ::testing::ValuesIn(MakeStockSoundPatches()),
                         [](const ::testing::TestParamInfo<SoundPatch>& info) { return info.param.name; });

TEST(StockSounds, NamesAreUniqueAndListedInOrder) {
    const std::vector<SoundPatch> patches = MakeStockSoundPatches();
    const std::vector<std::string_view> expected = {
        StockSound::kPop,     StockSound::kBlip,    StockSound::kChimeUp, StockSound::kBuzzDown,
        StockSound::kSparkle, StockSound::kCoin,    StockSound::kWhoosh,  StockSound::kJump,
        StockSound::kClick,   StockSound::kPowerUp, StockSound::kFail,    StockSound::kTwinkle,
        StockSound::kTock,    StockSound::kThud,    StockSound::kRise,    StockSound::kTick};
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(patches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(patches[i].name, expected[i]);
}

// A score with one note that rings across the loop's end.
MusicScore ScoreWithLateNote() {
    MusicScore score;
    score.tempo = 120.0f;
    score.beatsPerBar = 4;
    score.bars = 1;  // 2 s
    Layer bell;
    bell.wave = Waveform::Sine;
    bell.envelope = Envelope{EnvelopeKind::Decay, 0.001f, 1.0f, 0.0f, 0.0f};
    // Starts 0.1 s before the loop's end and lasts 0.5 s, so it runs to 2.4 s in a loop of 2.
    bell.notes = {Note{440.0, 1.9, 0.5, 1.0f}};
    score.tracks = {MusicTrack{"bell", bell, {}}};
    return score;
}

TEST(MusicScoreRender, IsExactlyOneLoopLong) {
    const MusicScore score = ScoreWithLateNote();
    const PcmBuffer pcm = RenderMusicScore(score);
    // The note's tail must not lengthen the buffer: a loop longer than its bars would fall behind
    // the beat on each pass.
    EXPECT_EQ(pcm.FrameCount(), Frames(2.0));
    EXPECT_EQ(GetScoreFrameCount(score), Frames(2.0));
}

TEST(MusicScoreRender, TailPastTheLoopEndWrapsToItsStart) {
    const PcmBuffer pcm = RenderMusicScore(ScoreWithLateNote());
    // 0.5 s note from 1.9 s: its last 0.4 s sound at the start of the next pass.
    EXPECT_GT(Peak(PcmBuffer{{pcm.samples.begin(), pcm.samples.begin() + Frames(0.3) * 2}}), 1000);
    // The wrapped part must still be a 440 Hz tone, not just some sound at the start.
    EXPECT_NEAR(MeasureFrequency(pcm, 0.0, 0.3), 440.0, 10.0);
    // The tail ends at 0.4 s and the note starts at 1.9 s. The range checked stays 0.1 s clear of
    // both and must be exactly silent.
    EXPECT_EQ(Peak(PcmBuffer{{pcm.samples.begin() + Frames(0.5) * 2, pcm.samples.begin() + Frames(1.8) * 2}}),
              0);
}

TEST(MusicScoreRender, EchoOfTheLoopEndWrapsToo) {
    MusicScore score = ScoreWithLateNote();
    // Ends at 1.6 s, well inside the loop, so anything at the start must come from the echo and
    // not from the note itself.
    score.tracks[0].instrument.notes = {Note{440.0, 1.5, 0.1, 1.0f}};
    score.tracks[0].echo = Echo{0.4f, 0.0f, 0.5f};  // left repeat at 1.9 s, right at 2.1 s = 0.1 s
    const PcmBuffer pcm = RenderMusicScore(score);
    // The left repeat runs from 1.9 to 2.0 s and just fits, so nothing may sound until the right
    // one arrives at 0.1 s. The right channel alone is checked for that one.
    EXPECT_EQ(Peak(PcmBuffer{{pcm.samples.begin(), pcm.samples.begin() + Frames(0.09) * 2}}), 0);
    EXPECT_GT(
        Peak(PcmBuffer{{pcm.samples.begin() + Frames(0.1) * 2, pcm.samples.begin() + Frames(0.2) * 2}}, 1),
        1000);
}

TEST(MusicScoreRender, ScoreWithoutLengthRendersNothing) {
    MusicScore score = ScoreWithLateNote();
    // With no tempo a beat has no length, so the score has none either. The render comes back
    // empty with a log line, and the frame count agrees at zero.
    score.tempo = 0.0f;
    testkit::LogCapture log;
    EXPECT_TRUE(RenderMusicScore(score).samples.empty());
    EXPECT_TRUE(log.Contains("no usable tempo"));
    EXPECT_EQ(GetScoreFrameCount(score), 0u);
}

TEST(StockMusic, LoopsSeamlesslyAndLeavesHeadroom) {
    const MusicScore score = MakeStockMusicScore();
    testkit::LogCapture log;
    const PcmBuffer pcm = RenderMusicScore(score);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(pcm.FrameCount(), Frames(score.LengthSeconds()));
    EXPECT_GE(score.LengthSeconds(), 8.0);
    EXPECT_NEAR(Peak(pcm), score.peak * 32767.0, 2.0);
    EXPECT_LT(score.peak, 0.7f);  // the effects play over it
    // The seam is one more step of the signal: no larger than the largest step inside the loop.
    int largestStep = 0;
    for (std::size_t i = 2; i < pcm.samples.size(); ++i) {
        // Two positions back is the previous frame on the same side, as the samples are
        // interleaved.
        largestStep = std::max(largestStep, std::abs(pcm.samples[i] - pcm.samples[i - 2]));
    }
    for (int c = 0; c < 2; ++c) {
        // When the clip loops, its last frame is followed by its first, so this is the jump a
        // listener would hear as a click if it were too large. Each side is checked separately.
        const int seam = std::abs(pcm.samples[c] - pcm.samples[pcm.samples.size() - 2 + c]);
        EXPECT_LE(seam, largestStep);
    }
    // Music the whole way through: no silent second.
    for (double t = 0.0; t + 1.0 <= score.LengthSeconds(); t += 1.0) {
        EXPECT_GT(
            Peak(PcmBuffer{{pcm.samples.begin() + Frames(t) * 2, pcm.samples.begin() + Frames(t + 1.0) * 2}}),
            2000)
            << t;
    }
}

}  // namespace
