// SoundPatch: a synthesised sound described as data: layers of an oscillator with an envelope, a
// pitch sweep and filters, each playing a few notes, plus a little echo. MusicScore reuses the layer
// as the instrument of a track. Depends on nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

enum class EnvelopeKind {
    Adsr,   // held for the note's length, then released
    Decay,  // plucked: a short attack, then an exponential fall
};

struct Envelope {
    EnvelopeKind kind = EnvelopeKind::Decay;
    float attack = 0.003f;  // seconds
    float decay = 0.25f;    // ADSR: seconds to reach sustain; Decay: seconds to fall by 60 dB
    float sustain = 0.7f;   // ADSR level, 0..1
    float release = 0.05f;  // ADSR seconds
};

// Frequency glides exponentially from the note's pitch to pitch x ratio over `time` seconds.
struct PitchSweep {
    float ratio = 1.0f;
    float time = 0.0f;
};

struct Note {
    double frequency = 440.0;  // Hz; ignored by noise
    double at = 0.0;           // seconds from the start of the sound
    double length = 0.2;       // seconds held (ADSR) or sounding (Decay)
    float velocity = 1.0f;
};

struct Layer {
    Waveform wave = Waveform::Sine;
    Envelope envelope;
    PitchSweep sweep;
    float gain = 1.0f;
    float pan = 0.0f;           // -1 left .. 1 right
    float detune = 0.0f;        // cents; a second oscillator this far off thickens the tone
    float lowpass = 0.0f;       // Hz, 0 = off
    float highpass = 0.0f;      // Hz, 0 = off
    float resonance = 0.707f;   // filter Q; above 1 the cutoff rings (a "wah")
    float filterSweep = 1.0f;   // both cutoffs move by this ratio over each note
    float vibratoDepth = 0.0f;  // cents
    float vibratoRate = 5.0f;   // Hz
    // Phase modulation by a sine at frequency x fmRatio; the index follows the envelope, so the tone
    // is bright at the strike and mellows as it fades, the way bells and mallets do.
    float fmRatio = 0.0f;    // 0 = off
    float fmDepth = 0.0f;    // modulation index at full envelope
    std::uint32_t seed = 1;  // noise seed, so a sound renders the same every time
    std::vector<Note> notes;
};

struct Echo {
    float delay = 0.0f;  // seconds, 0 = off; the right side repeats at 1.5x for width
    float feedback = 0.0f;
    float mix = 0.0f;
};

struct SoundPatch {
    std::string name;
    std::vector<Layer> layers;
    Echo echo;
    float peak = 0.7f;  // rendered sounds are scaled so their loudest sample sits here
};

}  // namespace engine
