// StockSounds: the sound designs as data. Effects are short and soft at the edges (phones play them
// loud and close to the ear); the music sits in C major, leaves room for the effects and loops
// cleanly. Depends on SoundSynth (for note pitches).
#include "engine/audio/StockSounds.h"

#include <string>

#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

// The pitch is a MIDI number turned into hertz by MidiNoteToHz, so 69 gives 440 Hz and a step of
// 12 doubles it. Start and length are in seconds, counted from the start of the patch or of the
// music loop.
Note Midi(double midiNote, double at, double length, float velocity = 1.0f) {
    return Note{MidiNoteToHz(midiNote), at, length, velocity};
}

// For sounds designed by raw frequency. The noise layers pass 0 here because they have no pitch;
// their highpass and lowpass set their colour instead.
Note Hz(double frequency, double at, double length, float velocity = 1.0f) {
    return Note{frequency, at, length, velocity};
}

// Sustain and release keep their defaults. A release only lengthens ADSR notes, so a plucked note
// sounds for exactly its length, whatever its decay.
Envelope Pluck(float decay, float attack = 0.002f) {
    Envelope e;
    e.kind = EnvelopeKind::Decay;
    e.attack = attack;
    e.decay = decay;
    return e;
}

// The fields are filled by position and the four numbers share one type, so reordering Envelope
// would mix them up without an error. The release comes on top of the note's length: 0.12 s with a
// 0.08 s release sounds for 0.20 s.
Envelope Held(float attack, float decay, float sustain, float release) {
    return Envelope{EnvelopeKind::Adsr, attack, decay, sustain, release};
}

// Sets only what every sound needs; filters, sweeps, pan and seed keep the Layer defaults until
// the caller changes them. The gain is relative to the other layers in the mix.
Layer MakeLayer(Waveform wave, Envelope envelope, std::vector<Note> notes, float gain = 1.0f) {
    Layer layer;
    layer.wave = wave;
    layer.envelope = envelope;
    layer.notes = std::move(notes);
    layer.gain = gain;
    return layer;
}

// The finished mix is scaled to the peak, so layer gains set only the balance, while this value
// sets how loud the whole sound is.
SoundPatch MakePatch(std::string_view name, std::vector<Layer> layers, float peak, Echo echo = {}) {
    SoundPatch patch;
    patch.name = std::string(name);
    patch.layers = std::move(layers);
    patch.peak = peak;
    patch.echo = echo;
    return patch;
}

SoundPatch MakePop() {
    // Bubbles rise in pitch as they burst; the noise is the film tearing.
    Layer body = MakeLayer(Waveform::Sine, Pluck(0.12f), {Hz(320, 0, 0.08)});
    // The pitch climbs from 320 Hz towards 768 Hz (320 x 2.4) in the first half of the 0.08 s
    // note.
    body.sweep = {2.4f, 0.04f};
    Layer snap = MakeLayer(Waveform::Noise, Pluck(0.02f), {Hz(0, 0, 0.02)}, 0.25f);
    // The band starts well above the body's sweep, so the snap adds an edge without covering the
    // rising tone.
    snap.highpass = 2500.0f;
    snap.lowpass = 9000.0f;
    return MakePatch(StockSound::kPop, {body, snap}, 0.7f);
}

SoundPatch MakeBlip() {
    // The second note starts at 0.07 s, before the first ends at 0.09 s, so the two run together
    // without a gap.
    Layer tone = MakeLayer(Waveform::Triangle, Pluck(0.18f), {Midi(88, 0, 0.09, 0.8f), Midi(95, 0.07, 0.16)});
    tone.lowpass = 7000.0f;
    Layer air =
        MakeLayer(Waveform::Sine, Pluck(0.12f), {Midi(100, 0, 0.09, 0.8f), Midi(107, 0.07, 0.12)}, 0.25f);
    return MakePatch(StockSound::kBlip, {tone, air}, 0.6f, Echo{0.09f, 0.2f, 0.18f});
}

SoundPatch MakeChimeUp() {
    // Both layers share these notes, so bell and body stay in step. The starts are 0.06 s apart
    // but the notes last at least 0.6 s, so from 0.18 s the whole C major chord rings at once.
    const std::vector<Note> arpeggio = {Midi(72, 0.00, 0.6, 0.80f), Midi(76, 0.06, 0.6, 0.85f),
                                        Midi(79, 0.12, 0.6, 0.90f), Midi(84, 0.18, 0.7, 1.00f)};
    Layer bell = MakeLayer(Waveform::Sine, Pluck(0.7f), arpeggio);
    // A whole-number ratio keeps the FM sidebands on harmonics of the note, which sounds like a
    // tuned bell.
    bell.fmRatio = 2.0f;
    bell.fmDepth = 1.5f;
    Layer body = MakeLayer(Waveform::Triangle, Pluck(0.5f), arpeggio, 0.3f);
    body.lowpass = 3000.0f;
    return MakePatch(StockSound::kChimeUp, {bell, body}, 0.65f, Echo{0.11f, 0.25f, 0.22f});
}

SoundPatch MakeBuzzDown() {
    // The first note's length ends at 0.12 s, but its 0.08 s release rings until 0.20 s and covers
    // the small gap before the second note at 0.13 s.
    const std::vector<Note> fall = {Midi(69, 0, 0.12), Midi(65, 0.13, 0.2)};
    Layer tone = MakeLayer(Waveform::Square, Held(0.01f, 0.08f, 0.6f, 0.08f), fall);
    tone.lowpass = 1600.0f;
    tone.resonance = 1.5f;
    tone.filterSweep = 0.4f;
    tone.sweep = {0.94f, 0.2f};
    tone.vibratoDepth = 15.0f;
    tone.vibratoRate = 7.0f;
    // Same timing and envelope as the tone, one octave lower (69 - 12 = 57, 65 - 12 = 53).
    Layer sub = MakeLayer(Waveform::Sine, Held(0.01f, 0.08f, 0.6f, 0.08f),
                          {Midi(57, 0, 0.12), Midi(53, 0.13, 0.2)}, 0.4f);
    return MakePatch(StockSound::kBuzzDown, {tone, sub}, 0.55f);
}

SoundPatch MakeSparkle() {
    Layer glass = MakeLayer(Waveform::Sine, Pluck(0.8f),
                            {Midi(83, 0, 0.7, 0.9f), Midi(88, 0.07, 0.8), Midi(95, 0.14, 0.6, 0.5f)});
    // An inharmonic ratio sounds like glass; kept low enough that no sideband folds past Nyquist.
    glass.fmRatio = 3.5f;
    // The top note, MIDI 95, is about 1976 Hz, so its modulator runs near 6914 Hz and the first
    // upper sidebands land near 8890 and 15804 Hz. A higher note, ratio or depth pushes more
    // energy towards Nyquist.
    glass.fmDepth = 1.5f;
    Layer shimmer = MakeLayer(Waveform::Noise, Held(0.01f, 0.15f, 0.2f, 0.15f), {Hz(0, 0, 0.15)}, 0.12f);
    shimmer.highpass = 7000.0f;
    shimmer.seed = 7;
    return MakePatch(StockSound::kSparkle, {glass, shimmer}, 0.6f, Echo{0.08f, 0.35f, 0.3f});
}

SoundPatch MakeCoin() {
    // The second step starts exactly where the first ends (0.075 s), and plucked notes have no
    // release, so the pitch jumps cleanly instead of blending.
    const std::vector<Note> steps = {Midi(83, 0, 0.075), Midi(88, 0.075, 0.4)};
    Layer square = MakeLayer(Waveform::Square, Pluck(0.45f), steps);
    square.lowpass = 6000.0f;
    Layer triangle = MakeLayer(Waveform::Triangle, Pluck(0.45f), steps, 0.4f);
    return MakePatch(StockSound::kCoin, {square, triangle}, 0.5f);
}

// The attack takes 60% of the length, so the noise swells rather than strikes. At 0.22 s the
// attack lasts 0.132 s, and the 0.18 s release brings the total to 0.40 s. Layers that sound
// together need different seeds, or they would share the same noise.
Layer MakeAirLayer(float lowpass, float sweep, float pan, std::uint32_t seed, float length, float gain) {
    Layer air = MakeLayer(Waveform::Noise, Held(length * 0.6f, 0.1f, 0.5f, 0.18f), {Hz(0, 0, length)}, gain);
    // A starting value; MakeJump and MakeRise raise it after the call.
    air.highpass = 300.0f;
    air.lowpass = lowpass;
    air.filterSweep = sweep;
    air.resonance = 1.2f;
    air.pan = pan;
    air.seed = seed;
    return air;
}

SoundPatch MakeWhoosh() {
    // Two noise bands panned apart and swept at different rates read as air moving past.
    return MakePatch(StockSound::kWhoosh,
                     {MakeAirLayer(900.0f, 5.0f, -0.4f, 11, 0.22f, 1.0f),
                      MakeAirLayer(800.0f, 4.0f, 0.4f, 12, 0.22f, 1.0f)},
                     0.6f);
}

SoundPatch MakeJump() {
    Layer spring = MakeLayer(Waveform::Sine, Held(0.005f, 0.1f, 0.5f, 0.08f), {Hz(260, 0, 0.12)});
    // The sweep lasts 0.16 s, longer than the 0.12 s note, so the pitch is still rising during the
    // release, which ends at 0.20 s.
    spring.sweep = {2.2f, 0.16f};
    Layer edge = MakeLayer(Waveform::Triangle, Held(0.005f, 0.1f, 0.4f, 0.08f), {Hz(260, 0, 0.12)}, 0.3f);
    // Must match the spring's sweep, or the two layers would drift out of tune as they rise.
    edge.sweep = {2.2f, 0.16f};
    Layer air = MakeAirLayer(1200.0f, 4.0f, 0.0f, 21, 0.16f, 0.5f);
    air.highpass = 500.0f;
    return MakePatch(StockSound::kJump, {spring, edge, air}, 0.6f);
}

SoundPatch MakeClick() {
    Layer tick = MakeLayer(Waveform::Triangle, Pluck(0.05f), {Hz(1400, 0, 0.04)});
    tick.lowpass = 5000.0f;
    Layer body = MakeLayer(Waveform::Sine, Pluck(0.07f), {Hz(700, 0, 0.06)}, 0.6f);
    return MakePatch(StockSound::kClick, {tick, body}, 0.45f);
}

SoundPatch MakePowerUp() {
    Layer swell = MakeLayer(Waveform::Saw, Held(0.03f, 0.2f, 0.8f, 0.25f), {Midi(60, 0, 0.55)});
    swell.detune = 14.0f;
    // One octave up over the full note, from MIDI 60 to 72. The top layer has the same sweep and
    // starts at 72, so the two stay an octave apart.
    swell.sweep = {2.0f, 0.55f};
    swell.lowpass = 700.0f;
    swell.filterSweep = 5.0f;
    swell.resonance = 1.3f;
    swell.vibratoDepth = 12.0f;
    swell.vibratoRate = 6.0f;
    Layer top = MakeLayer(Waveform::Square, Held(0.03f, 0.2f, 0.7f, 0.25f), {Midi(72, 0, 0.55)}, 0.25f);
    top.sweep = {2.0f, 0.55f};
    top.lowpass = 2000.0f;
    return MakePatch(StockSound::kPowerUp, {swell, top}, 0.6f, Echo{0.1f, 0.3f, 0.2f});
}

SoundPatch MakeFail() {
    // Three falling steps and a long wobbling last note; the resonant filter closing on each step
    // gives the "wah".
    const Envelope step = Held(0.01f, 0.05f, 0.8f, 0.08f);
    // Each step sounds for 0.28 s with its release but the next starts after 0.25 s, so they
    // overlap slightly. The last note, at 0.75 s, keeps both the spacing and the semitone fall.
    const std::vector<Note> steps = {Midi(67, 0.0, 0.2), Midi(66, 0.25, 0.2), Midi(65, 0.5, 0.2)};
    Layer soft = MakeLayer(Waveform::Triangle, step, steps);
    Layer wah = MakeLayer(Waveform::Square, step, steps, 0.35f);
    wah.lowpass = 1500.0f;
    wah.filterSweep = 0.5f;
    wah.resonance = 2.0f;
    Layer lastSoft = MakeLayer(Waveform::Triangle, Held(0.01f, 0.1f, 0.8f, 0.2f), {Midi(64, 0.75, 0.6)});
    lastSoft.vibratoDepth = 40.0f;
    lastSoft.vibratoRate = 5.5f;
    lastSoft.sweep = {0.97f, 0.6f};
    // Copied after the vibrato and sweep are set, so both layers wobble and fall together. Changes
    // to lastSoft below this line would not reach the copy.
    Layer lastWah = lastSoft;
    lastWah.wave = Waveform::Square;
    lastWah.gain = 0.35f;
    lastWah.lowpass = 1500.0f;
    lastWah.filterSweep = 0.3f;
    lastWah.resonance = 2.0f;
    return MakePatch(StockSound::kFail, {soft, wah, lastSoft, lastWah}, 0.6f);
}

SoundPatch MakeTwinkle() {
    Layer bell = MakeLayer(Waveform::Sine, Pluck(0.35f),
                           {Midi(91, 0, 0.3, 0.6f), Midi(96, 0.045, 0.3, 0.8f), Midi(100, 0.09, 0.35)});
    bell.fmRatio = 2.0f;
    bell.fmDepth = 0.8f;
    bell.pan = 0.2f;
    return MakePatch(StockSound::kTwinkle, {bell}, 0.5f, Echo{0.07f, 0.3f, 0.3f});
}

SoundPatch MakeTock() {
    Layer knock = MakeLayer(Waveform::Sine, Pluck(0.07f), {Hz(600, 0, 0.07)});
    knock.sweep = {0.7f, 0.03f};
    Layer grain = MakeLayer(Waveform::Noise, Pluck(0.012f), {Hz(0, 0, 0.015)}, 0.3f);
    grain.highpass = 2500.0f;
    grain.lowpass = 7000.0f;
    grain.seed = 31;
    Layer wood = MakeLayer(Waveform::Triangle, Pluck(0.03f), {Hz(1250, 0, 0.03)}, 0.3f);
    return MakePatch(StockSound::kTock, {knock, grain, wood}, 0.5f);
}

SoundPatch MakeThud() {
    Layer body = MakeLayer(Waveform::Sine, Pluck(0.35f), {Hz(120, 0, 0.3)});
    // Drops an octave, 120 Hz to 60 Hz, in the first half of the note.
    body.sweep = {0.5f, 0.15f};
    Layer dirt = MakeLayer(Waveform::Noise, Pluck(0.08f), {Hz(0, 0, 0.1)}, 0.5f);
    dirt.lowpass = 500.0f;
    dirt.seed = 41;
    return MakePatch(StockSound::kThud, {body, dirt}, 0.7f);
}

SoundPatch MakeRise() {
    Layer motor = MakeLayer(Waveform::Triangle, Held(0.03f, 0.1f, 0.7f, 0.1f), {Hz(220, 0, 0.45)});
    // The sweep lasts as long as the note, so the pitch climbs to the very end; the air layer
    // below uses the same 0.45 s.
    motor.sweep = {2.5f, 0.45f};
    motor.vibratoDepth = 30.0f;
    motor.vibratoRate = 14.0f;
    Layer air = MakeAirLayer(1000.0f, 4.0f, 0.0f, 51, 0.45f, 0.3f);
    air.highpass = 400.0f;
    return MakePatch(StockSound::kRise, {motor, air}, 0.55f);
}

SoundPatch MakeTick() {
    Layer tick = MakeLayer(Waveform::Triangle, Pluck(0.06f), {Midi(84, 0, 0.05)});
    tick.sweep = {1.06f, 0.03f};
    tick.lowpass = 6000.0f;
    return MakePatch(StockSound::kTick, {tick}, 0.45f);
}

// The music: bars of a I-V-vi-IV progression, with a bell melody over the second half.
struct Chord {
    // The bass line also derives its fifth (root + 7) and octave (root + 12) from this.
    int root;      // bass note (MIDI)
    // Listed low to high; the arpeggio relies on that order and plays them an octave up.
    int tones[3];  // pad voicing (MIDI)
};

// One chord per bar, indexed by bar number without a check, so the score must not have more bars
// than entries. The last bar is a G chord, which leads back to the opening C when the loop
// restarts.
constexpr Chord kProgression[8] = {
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
};

struct MelodyNote {
    // Counted from 0, as are the beats within the bar.
    int bar;
    double beat;
    int midi;
    double beats;
};

// The last note starts at bar 7, beat 3 and lasts one beat, so it ends on beat 32, exactly the end
// of the loop.
constexpr MelodyNote kMelody[] = {
    {4, 0.0, 76, 1.0}, {4, 1.0, 79, 0.5}, {4, 1.5, 76, 0.5}, {4, 2.0, 72, 1.5}, {5, 0.0, 74, 1.0},
    {5, 1.0, 79, 1.0}, {5, 2.0, 74, 0.5}, {5, 2.5, 71, 1.5}, {6, 0.0, 72, 1.0}, {6, 1.0, 77, 0.5},
    {6, 1.5, 76, 0.5}, {6, 2.0, 74, 1.0}, {6, 3.0, 72, 0.5}, {6, 3.5, 69, 0.5}, {7, 0.0, 74, 2.0},
    {7, 2.0, 71, 0.5}, {7, 2.5, 74, 0.5}, {7, 3.0, 79, 1.0},
};

MusicTrack MakeTrack(std::string name, Layer instrument, Echo echo = {}) {
    return MusicTrack{std::move(name), std::move(instrument), echo};
}

}  // namespace

std::span<const std::string_view> GetStockClipNames() {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr std::string_view kNames[] = {
        StockSound::kPop,      StockSound::kBlip,    StockSound::kChimeUp, StockSound::kBuzzDown,
        StockSound::kSparkle,  StockSound::kCoin,    StockSound::kWhoosh,  StockSound::kJump,
        StockSound::kClick,    StockSound::kPowerUp, StockSound::kFail,    StockSound::kTwinkle,
        StockSound::kTock,     StockSound::kThud,    StockSound::kRise,    StockSound::kTick,
        StockSound::kMusicLoop};
    return kNames;
}

// The order is kept by hand to match GetStockClipNames; a new effect has to be added at the same
// place in both lists.
std::vector<SoundPatch> MakeStockSoundPatches() {
    return {MakePop(),    MakeBlip(), MakeChimeUp(), MakeBuzzDown(), MakeSparkle(), MakeCoin(),
            MakeWhoosh(), MakeJump(), MakeClick(),   MakePowerUp(),  MakeFail(),    MakeTwinkle(),
            MakeTock(),   MakeThud(), MakeRise(),    MakeTick()};
}

// Builds each instrument with no notes, fills them bar by bar, then copies them into tracks. Note
// times are absolute seconds from the loop's start.
MusicScore MakeStockMusicScore() {
    MusicScore score;
    score.tempo = 112.0f;
    score.beatsPerBar = 4;
    score.bars = 8;
    score.peak = 0.55f;
    // At tempo 112 a beat is about 0.536 s, a bar 2.143 s and the eight-bar loop 17.14 s.
    const double beat = 60.0 / score.tempo;
    const double bar = beat * score.beatsPerBar;
    // Three quarters of a beat, about 0.40 s, so the first repeat falls between the arpeggio's
    // half-beat steps. The cast is needed because braces reject narrowing a double to a float.
    const Echo dottedEighth{static_cast<float>(beat * 0.75), 0.3f, 0.25f};

    Layer bass = MakeLayer(Waveform::Triangle, Pluck(0.5f), {}, 1.0f);
    bass.lowpass = 900.0f;
    Layer arp = MakeLayer(Waveform::Square, Pluck(0.3f), {}, 0.35f);
    arp.lowpass = 2200.0f;
    arp.filterSweep = 0.35f;
    arp.pan = 0.25f;
    Layer pad = MakeLayer(Waveform::Saw, Held(0.35f, 0.6f, 0.7f, 0.5f), {}, 0.22f);
    pad.detune = 12.0f;
    pad.lowpass = 1100.0f;
    pad.pan = -0.15f;
    Layer kick = MakeLayer(Waveform::Sine, Pluck(0.28f), {}, 0.9f);
    kick.sweep = {0.35f, 0.07f};
    Layer hat = MakeLayer(Waveform::Noise, Pluck(0.04f), {}, 0.18f);
    hat.highpass = 7500.0f;
    hat.pan = 0.3f;
    hat.seed = 101;
    Layer clap = MakeLayer(Waveform::Noise, Pluck(0.16f), {}, 0.4f);
    clap.highpass = 1000.0f;
    clap.lowpass = 6000.0f;
    clap.seed = 202;
    Layer clapBody = MakeLayer(Waveform::Sine, Pluck(0.08f), {}, 0.3f);
    Layer bells = MakeLayer(Waveform::Sine, Pluck(0.9f), {}, 0.35f);
    bells.fmRatio = 2.0f;
    bells.fmDepth = 0.8f;
    bells.pan = -0.1f;

    // Indexes into arpTones, so values must stay within 0 to 3. The line climbs, dips and climbs
    // again over eight half-beat steps.
    constexpr int kArpPattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int b = 0; b < score.bars; ++b) {
        const Chord& chord = kProgression[b];
        const double at = b * bar;
        const int root = chord.root;
        // The bass plays root, root, fifth, octave, root on beats 0, 1.5, 2, 3 and 3.5; for root
        // 48 that is 48, 48, 55, 60, 48.
        bass.notes.push_back(Midi(root, at, beat * 0.45));
        bass.notes.push_back(Midi(root, at + beat * 1.5, beat * 0.4, 0.7f));
        bass.notes.push_back(Midi(root + 7, at + beat * 2.0, beat * 0.45, 0.85f));
        bass.notes.push_back(Midi(root + 12, at + beat * 3.0, beat * 0.3, 0.6f));
        bass.notes.push_back(Midi(root, at + beat * 3.5, beat * 0.4, 0.75f));
        // The chord an octave up, plus its lowest tone two octaves up: 60, 64, 67 becomes 72, 76,
        // 79, 84.
        const int arpTones[4] = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12,
                                 chord.tones[0] + 24};
        for (int e = 0; e < 8; ++e) {
            arp.notes.push_back(
                Midi(arpTones[kArpPattern[e]], at + e * beat * 0.5, beat * 0.45, e % 2 == 0 ? 0.9f : 0.6f));
        }
        // Each chord is let go 0.1 s before the bar ends, but its 0.5 s release carries about 0.4
        // s into the next bar and hides the change. After the last bar that tail folds onto the
        // loop's start.
        for (int tone : chord.tones)
            pad.notes.push_back(Midi(tone, at, bar - 0.1, 0.8f));
        // Kicks on beats 0 and 2, claps on 1 and 3 and hats halfway between beats, so no two of
        // these hits start together except the clap and its body.
        for (double k : {0.0, 2.0})
            kick.notes.push_back(Hz(140, at + k * beat, 0.25));
        for (double h : {0.5, 1.5, 2.5, 3.5})
            hat.notes.push_back(Hz(0, at + h * beat, 0.04, h < 2 ? 1.0f : 0.8f));
        for (double c : {1.0, 3.0}) {
            clap.notes.push_back(Hz(0, at + c * beat, 0.16));
            clapBody.notes.push_back(Hz(190, at + c * beat, 0.08));
        }
    }
    // Turns bar and beat into seconds: bar 6, beat 3.5 is beat 27.5 of the loop, about 14.73 s.
    for (const MelodyNote& m : kMelody)
        bells.notes.push_back(Midi(m.midi, m.bar * bar + m.beat * beat, m.beats * beat));

    // The layers are copied here, so every note must be in place first. Only the arpeggio and the
    // bells get the echo, which leaves bass and drums dry.
    score.tracks = {MakeTrack("bass", bass),
                    MakeTrack("arp", arp, dottedEighth),
                    MakeTrack("pad", pad),
                    MakeTrack("kick", kick),
                    MakeTrack("hat", hat),
                    MakeTrack("clap", clap),
                    MakeTrack("clap body", clapBody),
                    MakeTrack("bells", bells, dottedEighth)};
    return score;
}

}  // namespace engine
