// AudioListener: the ear of the scene. The game uses its static side: one pause for every sound
// (ads pause the game's audio) and a master volume. The state lives here, so it holds before an
// audio system exists and a new system starts with it. Depends on Reflection.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioListener final : public Component {
public:
    static constexpr const char* kTypeName = "AudioListener";
    static void Reflect(TypeBuilder<AudioListener>&) {}

    static bool pause() { return paused_; }
    // Paused sounds hold their place and still count as playing; sounds started during the pause
    // wait too.
    static void SetPause(bool paused);
    static float volume() { return volume_; }
    // 0..1; out-of-range values are clamped with a log line.
    static void SetVolume(float volume);

private:
    static inline bool paused_ = false;
    static inline float volume_ = 1.0f;
};

}  // namespace engine
