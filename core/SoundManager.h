// SoundManager: the game's sound-effect player. One template per SoundType (an object holding a
// self-playing AudioSource); PlaySound copies it under the manager and removes the copy after the
// caller's kill time, so overlapping sounds are independent objects. Silent until the A/B
// configuration is known, then on or off by the UseSounds switch and the player's "SoundActive"
// choice; the background music object is active exactly while sound is on. Survives scene loads.
// Depends on ComponentSingleton, SoundType, FeedbackSwitches, PreferenceStore.
#pragma once

#include <string_view>
#include <vector>

#include "core/ComponentSingleton.h"
#include "core/SoundType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Routine.h"

namespace drapa {

struct SoundPair {
    SoundType _type = SoundType::DestroyBall;
    engine::Ref<engine::GameObject> _soundTemplate;

    static void Reflect(engine::TypeBuilder<SoundPair>& b) {
        b.Field("_type", &SoundPair::_type).Field("_soundTemplate", &SoundPair::_soundTemplate);
    }
};

class SoundManager : public ComponentSingleton<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static constexpr std::string_view SOUND_ACTIVE_KEY = "SoundActive";
    static constexpr float DEFAULT_KILL_TIME = 5.0f;

    std::vector<SoundPair> Sounds;
    engine::Ref<engine::GameObject> BackgroundMusic;
    bool SoundIsActive = false;

    static void Reflect(engine::TypeBuilder<SoundManager>& b);

    // One sound of that type, removed after customKillTime seconds of game time.
    void PlaySound(SoundType _type, float customKillTime = DEFAULT_KILL_TIME);
    // Sound effects and the background music on or off; always off without UseSounds.
    void SwitchSound(bool v);
    // The sound objects playing now (children made by PlaySound).
    int CountPlayingSounds() const;

    void Start() override;

private:
    engine::Routine WaitForConfiguration();
};

}  // namespace drapa
