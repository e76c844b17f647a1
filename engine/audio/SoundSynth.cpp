// SoundSynth: oscillators, envelopes, filters and echo on a float stereo buffer, then scaling to
// 16-bit PCM. Depends on SoundPatch, MusicScore, PcmBuffer and the log.
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Renders notes into a float stereo buffer and converts it to 16-bit PCM. RenderSoundPatch and
// RenderMusicScore first work out how many frames are needed, then RenderLayer adds the valid
// notes, ApplyEcho adds repeats and ScaleToPcm sets the final level. Sizing and rendering share
// IsNoteValid, GetNoteSeconds and SecondsToFrames and must keep agreeing, because RenderNote
// writes without a bounds check. A patch fades out at its end, while a score folds what overhangs
// back onto the start of its loop.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// A note's last few milliseconds fade to zero; a cut at a non-zero sample is heard as a click.
constexpr double kDeclickSeconds = 0.004;
// ln(1000): the decay time of a plucked note is the time to fall by 60 dB.
constexpr double kLn1000 = 6.907755278982137;
// Filter coefficients are refreshed this often during a sweep; tan() per sample buys nothing audible.
constexpr std::size_t kFilterUpdateFrames = 16;

using StereoBuffer = std::vector<float>;  // interleaved left, right

std::size_t SecondsToFrames(double seconds) {
    // Also sends NaN to 0, as the comparison is false for it.
    if (!(seconds > 0.0)) return 0;
    return static_cast<std::size_t>(std::llround(seconds * kAudioSampleRate));
}

// Works for negative phases too: -0.25 becomes 0.75. Phase modulation can push a phase below zero.
double Wrap01(double phase) {
    return phase - std::floor(phase);
}

// Deterministic white noise, so a sound renders the same every start-up.
class NoiseSource {
public:
    // A zero state would stay zero through the shifts and xors below and give a constant, so it is
    // replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

// Smooths the step of a square or saw over one sample on each side of the jump.
double PolyBlep(double t, double dt) {
    // Here t is the phase in 0..1 and dt the phase step per sample. The correction is -1 just
    // after the jump and fades to 0 one step later; before the jump it rises from 0 towards 1.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillate(Waveform wave, double phase, double dt, float noise) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it needs no
            // smoothing.
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Waveform::Square:
            // The upward jump at phase 0 gets the correction added; the downward one at 0.5 gets
            // it subtracted, with the phase shifted half a cycle.
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(Wrap01(phase + 0.5), dt);
        case Waveform::Saw:
            // The saw drops from 1 to -1 at the wrap, hence the minus: at phase 0 it yields -1 + 1
            // = 0, the middle of the jump.
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Noise:
            return noise;
    }
    return 0.0;
}

// Zero-delay-feedback state-variable filter (trapezoidal integration): stable at any cutoff below
// Nyquist, so sweeps never blow up.
class StateVariableFilter {
public:
    // Must be called before the first Process, since the coefficients start at zero. It leaves the
    // filter's memory alone, so a moving cutoff does not restart the filter.
    void SetCutoff(double hz, double q) {
        // The ceiling is 19845 Hz; tan() grows without bound as the cutoff nears half the sample
        // rate.
        hz = std::clamp(hz, 10.0, 0.45 * kAudioSampleRate);
        const double g = std::tan(kPi * hz / kAudioSampleRate);
        k_ = 1.0 / std::max(q, 0.1);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Returns low-pass in `low` and high-pass in `high` of the same input.
    void Process(double x, double& low, double& high) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        // The high-pass is what remains of the input after taking away the damped band-pass v1 and
        // the low-pass v2.
        high = x - k_ * v1 - v2;
    }

private:
    double k_ = 1.414, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Gives the gain at t seconds into the note, where held is the note's length. The small minimum
// times prevent division by zero.
double EnvelopeLevel(const Envelope& e, double held, double t) {
    const double attack = std::max(static_cast<double>(e.attack), 0.0005);
    if (e.kind == EnvelopeKind::Decay) {
        const double decay = std::max(static_cast<double>(e.decay), 0.001);
        // The exponential fall already runs during the attack. With decay 0.25 the factor is about
        // 0.032 at 0.125 s and 0.001 at 0.25 s.
        double level = (t < attack ? t / attack : 1.0) * std::exp(-kLn1000 * t / decay);
        const double toEnd = held - t;
        if (toEnd < kDeclickSeconds) level *= std::max(toEnd, 0.0) / kDeclickSeconds;
        return level;
    }
    const double decay = std::max(static_cast<double>(e.decay), 0.0001);
    const double sustain = std::clamp(static_cast<double>(e.sustain), 0.0, 1.0);
    auto beforeRelease = [&](double time) {
        if (time < attack) return time / attack;
        const double d = (time - attack) / decay;
        // Falls in a straight line: with sustain 0.7 the level halfway through the decay is 0.85.
        return d < 1.0 ? 1.0 + (sustain - 1.0) * d : sustain;
    };
    if (t < held) return beforeRelease(t);
    const double release = std::max(static_cast<double>(e.release), kDeclickSeconds);
    const double r = (t - held) / release;
    if (r >= 1.0) return 0.0;
    // Starts from the level actually reached at held, so a note let go during its attack or decay
    // does not jump to the sustain level. The square makes the fall quick at first: halfway
    // through, a quarter is left.
    return beforeRelease(held) * (1.0 - r) * (1.0 - r);
}

// Bounds on time and length keep the buffer size finite, and pitched waves must lie below half the
// sample rate, 22050 Hz. Both sizing and rendering use this test, so they skip the same notes.
bool IsNoteValid(const Layer& layer, const Note& note) {
    const bool timeOk = std::isfinite(note.at) && note.at >= 0.0 && note.at < kMaxSynthSeconds;
    const bool lengthOk = std::isfinite(note.length) && note.length > 0.0 && note.length <= kMaxSynthSeconds;
    const bool frequencyOk =
        layer.wave == Waveform::Noise ||
        (std::isfinite(note.frequency) && note.frequency > 0.0 && note.frequency < 0.5 * kAudioSampleRate);
    return timeOk && lengthOk && frequencyOk && std::isfinite(note.velocity);
}

// Rounds start and duration separately, just as RenderNote does. Two spans of half a frame round
// to 1 each, 2 in all, while their sum rounds to 1, which would leave the buffer a frame short.
std::size_t GetNoteEndFrame(const Layer& layer, const Note& note) {
    return SecondsToFrames(note.at) + SecondsToFrames(GetNoteSeconds(layer.envelope, note));
}

// Adds one note of the layer into `out`, which is already long enough for it.
void RenderNote(const Layer& layer, const Note& note, std::uint32_t noiseSeed, StereoBuffer& out) {
    const std::size_t start = SecondsToFrames(note.at);
    const std::size_t frames = SecondsToFrames(GetNoteSeconds(layer.envelope, note));
    const double noteSeconds = static_cast<double>(frames) / kAudioSampleRate;
    // Cents to a ratio: 1200 cents double the frequency, and 10 cents give about 1.0058.
    const double detuneRatio = std::pow(2.0, layer.detune / 1200.0);
    const bool detuned = layer.detune != 0.0f && layer.wave != Waveform::Noise;
    const bool sweeping = layer.sweep.time > 0.0f && layer.sweep.ratio > 0.0f && layer.sweep.ratio != 1.0f;
    const bool modulated = layer.fmRatio > 0.0f && layer.fmDepth != 0.0f;
    const bool useLowpass = layer.lowpass > 0.0f;
    const bool useHighpass = layer.highpass > 0.0f;
    const double pan = std::clamp(static_cast<double>(layer.pan), -1.0, 1.0);
    // Constant-power panning: the centre gives about 0.707 on both sides, whose squares add up to
    // 1, and -1 gives full left and silent right.
    const double gainLeft = std::cos((pan + 1.0) * kPi / 4.0);
    const double gainRight = std::sin((pan + 1.0) * kPi / 4.0);
    const double gain = static_cast<double>(layer.gain) * note.velocity;

    NoiseSource noise(noiseSeed);
    StateVariableFilter lowpass;
    StateVariableFilter highpass;
    double phaseA = 0.0;
    double phaseB = 0.25;  // off phase from A, so the detuned pair does not start as one loud peak
    double phaseM = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        // Takes the held length, not noteSeconds, because the envelope adds the release itself.
        const double level = EnvelopeLevel(layer.envelope, note.length, t);
        double frequency = note.frequency;
        // With ratio 0.5 over 0.1 s, a 440 Hz note is near 311 Hz at 0.05 s, then stays at 220 Hz
        // once the exponent is capped at 1.
        if (sweeping) frequency *= std::pow(layer.sweep.ratio, std::min(t / layer.sweep.time, 1.0));
        if (layer.vibratoDepth != 0.0f) {
            frequency *=
                std::pow(2.0, layer.vibratoDepth / 1200.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        }
        double modulation = 0.0;
        if (modulated) {
            // The modulation index is in radians but phases here count cycles, hence the division
            // by two pi.
            modulation = layer.fmDepth * level * std::sin(kTwoPi * phaseM) / kTwoPi;
            phaseM = Wrap01(phaseM + frequency * layer.fmRatio / kAudioSampleRate);
        }
        const double dt = frequency / kAudioSampleRate;
        const float white = layer.wave == Waveform::Noise ? noise.Next() : 0.0f;
        double sample = Oscillate(layer.wave, Wrap01(phaseA + modulation), dt, white);
        if (detuned) {
            sample =
                0.5 * (sample + Oscillate(layer.wave, Wrap01(phaseB + modulation), dt * detuneRatio, white));
            phaseB = Wrap01(phaseB + dt * detuneRatio);
        }
        // Phases are accumulated step by step, not computed from t, so the wave stays continuous
        // while sweep and vibrato change the frequency.
        phaseA = Wrap01(phaseA + dt);

        // Frame 0 passes this test, so the coefficients are in place before the first Process. The
        // exponent runs from 0 towards 1 over the note: filterSweep 0.5 ends near half the cutoff.
        if ((useLowpass || useHighpass) && i % kFilterUpdateFrames == 0) {
            const double move =
                std::pow(static_cast<double>(layer.filterSweep), t / std::max(noteSeconds, 1e-6));
            if (useLowpass) lowpass.SetCutoff(layer.lowpass * move, layer.resonance);
            if (useHighpass) highpass.SetCutoff(layer.highpass * move, layer.resonance);
        }
        double low = 0.0;
        double high = 0.0;
        // With both filters on they run in series, the low-pass working on the high-passed signal,
        // which leaves a band.
        if (useHighpass) {
            highpass.Process(sample, low, high);
            sample = high;
        }
        if (useLowpass) {
            lowpass.Process(sample, low, high);
            sample = low;
        }
        const double value = sample * level * gain;
        // Adds to what is there so that overlapping notes and layers mix. Sums may pass 1.0, as
        // levels are settled later in ScaleToPcm.
        out[(start + i) * 2] += static_cast<float>(value * gainLeft);
        out[(start + i) * 2 + 1] += static_cast<float>(value * gainRight);
    }
}

void RenderLayer(const Layer& layer, const std::string& soundName, StereoBuffer& out) {
    std::uint32_t noteIndex = 0;
    for (const Note& note : layer.notes) {
        // Counts skipped notes as well, so an invalid note does not change the noise seeds of
        // those after it.
        ++noteIndex;
        if (!IsNoteValid(layer, note)) {
            Log::Warning("audio: sound '" + soundName +
                         "' has a note with a bad time, length, frequency or velocity; skipped");
            continue;
        }
        // Unsigned arithmetic wraps by definition, so large seeds are fine, and differing note
        // indices give notes of one layer different seeds.
        RenderNote(layer, note, layer.seed * 2654435761u + noteIndex * 40503u, out);
    }
}

std::size_t GetLayerEndFrame(const Layer& layer) {
    std::size_t end = 0;
    for (const Note& note : layer.notes) {
        if (IsNoteValid(layer, note)) end = std::max(end, GetNoteEndFrame(layer, note));
    }
    return end;
}

// Echo: each side repeats the dry sound after its delay (the right 1.5x later, for width), every
// repeat `feedback` times the previous one.
void ApplyEcho(const Echo& echo, StereoBuffer& buffer) {
    if (!(echo.delay > 0.0f) || !(echo.mix > 0.0f)) return;
    const std::size_t frames = buffer.size() / 2;
    // A delay of 0.2 s is 8820 frames on the left and 13230 on the right. At least one frame is
    // required, or wet[n - d] would read the value being computed.
    const std::size_t delays[2] = {std::max<std::size_t>(1, SecondsToFrames(echo.delay)),
                                   std::max<std::size_t>(1, SecondsToFrames(echo.delay * 1.5))};
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    std::vector<float> wet(frames);
    for (int side = 0; side < 2; ++side) {
        const std::size_t d = delays[side];
        std::fill(wet.begin(), wet.end(), 0.0f);
        // Runs forward because it reads wet values d frames back. With feedback 0.5 a single click
        // returns as 1, 0.5, 0.25 and so on, before mix. The wet signal is finished before it is
        // added to the buffer, so echoes do not feed in twice.
        for (std::size_t n = d; n < frames; ++n)
            wet[n] = buffer[(n - d) * 2 + side] + feedback * wet[n - d];
        for (std::size_t n = 0; n < frames; ++n)
            buffer[n * 2 + side] += echo.mix * wet[n];
    }
}

PcmBuffer ScaleToPcm(StereoBuffer& buffer, float peak, const std::string& name) {
    float loudest = 0.0f;
    bool warnedBad = false;
    for (float& v : buffer) {
        // Cleared before measuring, since one infinite sample would make the scale zero and
        // silence the whole sound.
        if (!std::isfinite(v)) {
            if (!warnedBad) Log::Warning("audio: sound '" + name + "' rendered non-finite samples; zeroed");
            warnedBad = true;
            v = 0.0f;
        }
        loudest = std::max(loudest, std::abs(v));
    }
    PcmBuffer pcm;
    pcm.samples.assign(buffer.size(), 0);
    // Avoids dividing by nearly zero; the result keeps its length but holds zeros.
    if (!(loudest > 1e-9f)) {
        Log::Warning("audio: sound '" + name + "' renders silent");
        return pcm;
    }
    const double target = std::isfinite(peak) ? std::clamp(static_cast<double>(peak), 0.0, 1.0) : 0.7;
    // Works in both directions: for peak 0.7, a loudest sample of 2.0 gives 0.35 and one of 0.1
    // gives 7. In either case the loudest becomes 22937.
    const double scale = target / loudest;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double v = std::clamp(buffer[i] * scale, -1.0, 1.0);
        pcm.samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    return pcm;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880; fractions are allowed.
double MidiNoteToHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

double GetNoteSeconds(const Envelope& envelope, const Note& note) {
    if (envelope.kind == EnvelopeKind::Decay) return note.length;
    // The release floor must match the one in EnvelopeLevel, or the note would be cut before its
    // fade reaches zero.
    return note.length + std::max(static_cast<double>(envelope.release), kDeclickSeconds);
}

double GetEchoTailSeconds(const Echo& echo) {
    if (!(echo.delay > 0.0f) || !(echo.mix > 0.0f)) return 0.0;
    // Capped below 1 as in ApplyEcho, so the logarithm below is negative and the repeat count
    // finite.
    const double feedback = std::clamp(static_cast<double>(echo.feedback), 0.0, 0.95);
    // The tolerance keeps a float feedback such as 0.1f from costing a whole extra repeat.
    const int repeats =
        feedback < 0.001 ? 1 : static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback) - 1e-6));
    // Feedback 0.5 needs 10 repeats to fall to a thousandth, so a 0.2 s delay gives 0.2 * 1.5 * 10
    // = 3 s. The 1.5 is there because the right side's delay is the longer one. Feedback 0.95
    // would need 135 and is held at 16.
    return std::min(kMaxSynthSeconds, echo.delay * 1.5 * std::min(repeats, 16));
}

std::size_t GetPatchFrameCount(const SoundPatch& patch) {
    std::size_t end = 0;
    for (const Layer& layer : patch.layers)
        end = std::max(end, GetLayerEndFrame(layer));
    // Returned before the tail is added, so a patch without valid notes does not become a stretch
    // of silent echo.
    if (end == 0) return 0;
    return end + SecondsToFrames(GetEchoTailSeconds(patch.echo));
}

PcmBuffer RenderSoundPatch(const SoundPatch& patch) {
    const std::size_t frames = GetPatchFrameCount(patch);
    if (frames == 0) {
        Log::Warning("audio: sound '" + patch.name + "' has no notes");
        return {};
    }
    StereoBuffer buffer(frames * 2, 0.0f);
    for (const Layer& layer : patch.layers)
        RenderLayer(layer, patch.name, buffer);
    ApplyEcho(patch.echo, buffer);
    // The echo tail is cut where it is 60 dB down; fade that cut too.
    const std::size_t fade = std::min(frames, SecondsToFrames(kDeclickSeconds));
    // Walks backwards from the end: i = 0 is the last frame and gets gain 0, and earlier frames
    // rise towards full level.
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        buffer[(frames - 1 - i) * 2] *= g;
        buffer[(frames - 1 - i) * 2 + 1] *= g;
    }
    return ScaleToPcm(buffer, patch.peak, patch.name);
}

std::size_t GetScoreFrameCount(const MusicScore& score) {
    const double loopSeconds = score.LengthSeconds();
    // A zero tempo makes the length infinite and is refused here. Tempo 120 with 4 beats and 8
    // bars gives 16 s, or 705600 frames.
    if (!(score.tempo > 0.0f) || score.beatsPerBar <= 0 || score.bars <= 0 || !std::isfinite(loopSeconds) ||
        loopSeconds > kMaxSynthSeconds) {
        return 0;
    }
    return SecondsToFrames(loopSeconds);
}

PcmBuffer RenderMusicScore(const MusicScore& score) {
    const std::size_t loopFrames = GetScoreFrameCount(score);
    if (loopFrames == 0) {
        Log::Error("audio: music score has no usable tempo, bars or beats; not rendered");
        return {};
    }
    StereoBuffer mix(loopFrames * 2, 0.0f);
    for (const MusicTrack& track : score.tracks) {
        const std::size_t end = GetLayerEndFrame(track.instrument);
        if (end == 0) continue;
        // Never shorter than the loop; notes or echoes that run past its end get extra room.
        // Tracks have separate buffers because their echoes differ.
        const std::size_t frames =
            std::max(loopFrames, end + SecondsToFrames(GetEchoTailSeconds(track.echo)));
        StereoBuffer buffer(frames * 2, 0.0f);
        RenderLayer(track.instrument, "music/" + track.name, buffer);
        ApplyEcho(track.echo, buffer);
        // Summing every loop-length slice gives the loop as it sounds on its second pass and after.
        for (std::size_t i = 0; i < frames; ++i) {
            // In a loop of 705600 frames, frame 705700 of a track lands on frame 100. No end fade
            // is applied, as it would be heard as a dip at each repeat.
            const std::size_t at = i % loopFrames;
            mix[at * 2] += buffer[i * 2];
            mix[at * 2 + 1] += buffer[i * 2 + 1];
        }
    }
    return ScaleToPcm(mix, score.peak, "music");
}

}  // namespace engine
