// OrboAudioManager: the publisher package's background music: the packaged "Audio/bgm" looped at
// volume 1 on its audio source, switched with the package's sound setting. Not called by the game's
// code (the game's music is the sound manager's); a scene may bind its operations to controls.
// Depends on engine/audio AudioSource, AudioSystem, Resources.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Behaviour.h"

namespace drapa {

class OrboAudioManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "OrboAudioManager";
    // The clip's resource name: a clip registered under it, else a packaged file of that name.
    static constexpr const char* kMusicResource = "Audio/bgm";

    engine::Ref<engine::AudioSource> audioSource;  // else one on this object
    bool isPlayingMusic = false;
    bool openSound = true;
    engine::AudioClip clip;  // else loaded from kMusicResource on the first play

    static void Reflect(engine::TypeBuilder<OrboAudioManager>& b) {
        b.Field("audioSource", &OrboAudioManager::audioSource)
            .Field("openSound", &OrboAudioManager::openSound)
            .Field("clip", &OrboAudioManager::clip)
            .Message("PlayMusic", &OrboAudioManager::PlayMusic)
            .Message("SetSound", &OrboAudioManager::SetSound);
    }
    static OrboAudioManager* instance();
    void Awake() override;
    void OnDestroy() override;

    // Unless playing already or the sound is off.
    void PlayMusic();
    // On: the music starts unless it plays; off: silenced and stopped.
    void SetSound(bool open);

private:
    engine::AudioSource* Source();
    bool LoadMusic();
    bool missingReported_ = false;
};

}  // namespace drapa
