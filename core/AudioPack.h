// AudioPack: a stored list of clips with a cursor (a playlist): the clip at the cursor, step
// forward or back with or without wrapping, a random pick, and the cursor back to the start
// whenever the pack is enabled. Content files hold it as a record. Depends on AudioClip, Random.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace drapa {

class AudioPack {
public:
    static constexpr const char* kTypeName = "AudioPack";

    engine::AudioClip defaultAudioClip;
    std::vector<engine::AudioClip> audioClips;
    int selectedAudioClipIndex = 0;

    static void Reflect(engine::TypeBuilder<AudioPack>& b) {
        b.Field("defaultAudioClip", &AudioPack::defaultAudioClip).Field("audioClips", &AudioPack::audioClips);
    }

    const engine::AudioClip& DefaultAudioClip() const { return defaultAudioClip; }
    const std::vector<engine::AudioClip>& Clips() const { return audioClips; }
    // The clip at the cursor; an invalid clip when the pack is empty.
    engine::AudioClip SelectedAudioClip() const;
    // Cursor +1 / -1, wrapping with `loop` (also below 0), else held in [0, count - 1].
    engine::AudioClip Next(bool loop);
    engine::AudioClip Previous(bool loop);
    // A uniformly chosen clip from the engine's shared generator; the cursor stays.
    engine::AudioClip GetRandom() const;
    void Reset() { selectedAudioClipIndex = 0; }
    // The asset being enabled.
    void OnEnable() { Reset(); }

private:
    engine::AudioClip Move(int step, bool loop);
};

}  // namespace drapa
