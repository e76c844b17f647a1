// AudioPack: cursor arithmetic.
#include "core/AudioPack.h"

#include <algorithm>

#include "engine/runtime/Random.h"

namespace drapa {

// Reads and moves a cursor over a list of clips; Next and Previous share Move, and an empty list
// gives an invalid clip.
engine::AudioClip AudioPack::SelectedAudioClip() const {
    const int count = int(audioClips.size());
    if (selectedAudioClipIndex < 0 || selectedAudioClipIndex >= count) return {};
    return audioClips[size_t(selectedAudioClipIndex)];
}

engine::AudioClip AudioPack::Move(int step, bool loop) {
    const int count = int(audioClips.size());
    // No clips: the cursor has nowhere to go (a modulo by zero otherwise).
    if (count == 0) return {};
    int index = selectedAudioClipIndex + step;
    // The remainder of a negative index is negative, hence the added count. With three clips, -1
    // wraps to 2 or is held at 0, and 3 wraps to 0 or is held at 2.
    index = loop ? ((index % count) + count) % count : std::clamp(index, 0, count - 1);
    selectedAudioClipIndex = index;
    return audioClips[size_t(index)];
}

engine::AudioClip AudioPack::Next(bool loop) {
    return Move(+1, loop);
}

engine::AudioClip AudioPack::Previous(bool loop) {
    return Move(-1, loop);
}

engine::AudioClip AudioPack::GetRandom() const {
    if (audioClips.empty()) return {};
    return audioClips[size_t(engine::Random::Global().Range(0, int(audioClips.size())))];
}

}  // namespace drapa
