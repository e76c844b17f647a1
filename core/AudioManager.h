// AudioManager: the framework's music and effects player on two sources. Each channel has a mute
// that persists ("MusicMuted", "SFXMuted"). One-shots keep two gaps in real time: any two one-shots
// at least allAudioMinTimeBetweenPlayback apart, the same clip at least
// oneAudioMinTimeBetweenPlayback apart; one inside either gap is dropped. Also cross-fades a source
// to a new clip and plays an AudioPack's clips one after another. Depends on ComponentSingleton,
// AudioSource, AudioPack, PreferenceStore, Time.
#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "core/AudioPack.h"
#include "core/ComponentSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineScheduler.h"

namespace drapa {

class AudioManager : public ComponentSingleton<AudioManager> {
public:
    static constexpr const char* kTypeName = "AudioManager";
    static constexpr std::string_view MUSIC_MUTED_KEY = "MusicMuted";
    static constexpr std::string_view SFX_MUTED_KEY = "SFXMuted";

    enum class AudioType { Music = 0, SFX = 1 };

    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> sfxAudioSource;
    float allAudioMinTimeBetweenPlayback = 0.05f;
    float oneAudioMinTimeBetweenPlayback = 0.1f;

    static void Reflect(engine::TypeBuilder<AudioManager>& b);

    engine::AudioSource* MusicAudioSource() const { return musicAudioSource.Get(); }
    engine::AudioSource* SFXAudioSource() const { return sfxAudioSource.Get(); }
    bool MusicMuted() const { return musicMuted; }
    bool SFXMuted() const { return sfxMuted; }
    // Stores the flag (1 or 0); Mute / UnMute also apply it to the source.
    void SetMusicMuted(bool value);
    void SetSFXMuted(bool value);

    void Mute(AudioType audioType);
    void UnMute(AudioType audioType);
    void ToggleMute(AudioType audioType);
    void MuteMusic() { Mute(AudioType::Music); }
    void UnMuteMusic() { UnMute(AudioType::Music); }
    void MuteSFX() { Mute(AudioType::SFX); }
    void UnMuteSFX() { UnMute(AudioType::SFX); }

    void PlayOneShot(const engine::AudioClip& audioClip, AudioType audioType, float volumeScale);
    // At the channel source's current volume.
    void PlayOneShot(const engine::AudioClip& audioClip, AudioType audioType);
    void PlayOneShotMusic(const engine::AudioClip& audioClip) { PlayOneShot(audioClip, AudioType::Music); }
    void PlayOneShotSFX(const engine::AudioClip& audioClip) { PlayOneShot(audioClip, AudioType::SFX); }

    // Fades the source out (when it plays), waits delayTime real seconds, then fades the new clip
    // in to volumeScale; a running fade is stopped first.
    void PlayFading(engine::AudioSource* audioSource, float fadeTime, const engine::AudioClip& audioClip,
                    float delayTime, float volumeScale);
    void PlayFading(engine::AudioSource* audioSource, float fadeTime, const engine::AudioClip& audioClip,
                    float delayTime);
    void PlayFading(engine::AudioSource* audioSource, float fadeTime, const engine::AudioClip& audioClip);
    void PlayFading(AudioType audioType, float fadeTime, const engine::AudioClip& audioClip);

    // Plays the pack's clips in turn for ever, each followed by a second of quiet.
    void PlayAudioPack(std::shared_ptr<AudioPack> audioPack, AudioType audioType);

    const std::vector<engine::AudioClip>& RecentlyPlayedAudioClips() const {
        return recentlyPlayedAudioClips;
    }
    bool IsFading() const;

    void Awake() override;

private:
    engine::AudioSource* SourceOf(AudioType audioType) const;
    bool* MutedFlagOf(AudioType audioType);
    void ApplyMute(AudioType audioType, bool muted);
    engine::Routine RestrictPlayback(engine::AudioClip audioClip, float seconds);
    engine::Routine PlayFadingProcess(engine::Ref<engine::AudioSource> source, float fadeTime,
                                      engine::AudioClip audioClip, float delayTime, float volumeScale);
    engine::Routine PlayAudioPackProcess(std::shared_ptr<AudioPack> audioPack, AudioType audioType);

    bool musicMuted = false;
    bool sfxMuted = false;
    std::vector<engine::AudioClip> recentlyPlayedAudioClips;
    // Nothing has played yet: the first one-shot is never inside the gap.
    float lastPlaybackTime = std::numeric_limits<float>::lowest();
    engine::Coroutine _playFadingProcess;
};

}  // namespace drapa

template <>
struct engine::EnumNames<drapa::AudioManager::AudioType> {
    static constexpr bool kDefined = true;
    using A = drapa::AudioManager::AudioType;
    static constexpr std::pair<A, const char*> kValues[] = {{A::Music, "Music"}, {A::SFX, "SFX"}};
};
