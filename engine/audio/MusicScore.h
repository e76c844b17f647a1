// MusicScore: a short music loop as data: tempo, bars and tracks, each an instrument layer with the
// notes of its step pattern already laid out in seconds. Depends on SoundPatch.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/SoundPatch.h"

namespace engine {

struct MusicTrack {
    std::string name;
    Layer instrument;  // its notes are the track's notes within one loop
    Echo echo;
};

struct MusicScore {
    float tempo = 120.0f;  // beats per minute
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<MusicTrack> tracks;
    float peak = 0.6f;

    double LengthSeconds() const { return 60.0 / tempo * beatsPerBar * bars; }
};

}  // namespace engine
