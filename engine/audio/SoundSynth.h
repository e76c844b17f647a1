// SoundSynth: renders SoundPatch and MusicScore data into PCM at start-up, so the game ships no sound
// files. Square and saw are band-limited (PolyBLEP) so high blips do not hiss with aliases; filters
// are a zero-delay state-variable filter, which stays stable while its cutoff sweeps.
// Depends on SoundPatch, MusicScore, PcmBuffer and the log.
#pragma once

#include <cstddef>

#include "engine/audio/MusicScore.h"
#include "engine/audio/PcmBuffer.h"
#include "engine/audio/SoundPatch.h"

namespace engine {

// Longest note or sound the synth renders; anything longer is a content mistake, not a sound.
inline constexpr double kMaxSynthSeconds = 120.0;

// Seconds a note sounds: its length, plus the release of a held (ADSR) note.
double GetNoteSeconds(const Envelope& envelope, const Note& note);
// Seconds the echo keeps ringing after the dry sound ends (until it is 60 dB down).
double GetEchoTailSeconds(const Echo& echo);
// Frames RenderSoundPatch returns: the last note's end plus the echo's tail.
std::size_t GetPatchFrameCount(const SoundPatch& patch);
// Frames RenderMusicScore returns: one loop; 0 for a score without a usable length.
std::size_t GetScoreFrameCount(const MusicScore& score);

// Scaled so the loudest sample sits at patch.peak. A note with a bad frequency, time or length is
// skipped with a log line; a patch that renders silent logs a line and returns silence.
PcmBuffer RenderSoundPatch(const SoundPatch& patch);
// Exactly one loop long. What rings past the loop's end (note tails, echoes) is folded onto its
// start, so the clip repeats without a click. A score without a length returns no samples.
PcmBuffer RenderMusicScore(const MusicScore& score);

// Equal temperament, A4 = MIDI 69 = 440 Hz; the sound designs write their notes this way.
double MidiNoteToHz(double midiNote);

}  // namespace engine
