// AudioManager: channel mutes, gated one-shots, cross-fades and pack playback.
#include "core/AudioManager.h"

#include <algorithm>

#include "engine/runtime/PreferenceStore.h"
#include "engine/runtime/Time.h"

namespace drapa {

namespace {
// Plays music and effects on two sources and keeps the mutes, the one-shot gaps and one fade
// handle. Awake restores both mutes from the preference store; Mute, UnMute and ToggleMute go
// through ApplyMute, which updates the flag, the store and the source together. One-shots,
// including those of a pack, pass two gates that share lastPlaybackTime and
// recentlyPlayedAudioClips. Timed work runs in coroutines that count real or unscaled time, so it
// does not follow the game's time scale.
float RealNow() {
    return float(engine::Time::realtimeSinceStartup());
}
}  // namespace

// The mute flags are not listed, because Awake takes them from the preference store.
void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& b) {
    b.Field("musicAudioSource", &AudioManager::musicAudioSource)
        .Field("sfxAudioSource", &AudioManager::sfxAudioSource)
        .Field("allAudioMinTimeBetweenPlayback", &AudioManager::allAudioMinTimeBetweenPlayback)
        .Field("oneAudioMinTimeBetweenPlayback", &AudioManager::oneAudioMinTimeBetweenPlayback);
}

void AudioManager::Awake() {
    ComponentSingleton<AudioManager>::Awake();
    auto& prefs = engine::PreferenceStore::Global();
    // A missing key reads as 0, so a channel starts unmuted; a stored value other than 1 also
    // unmutes.
    if (prefs.GetInt(MUSIC_MUTED_KEY, 0) == 1) {
        Mute(AudioType::Music);
    } else {
        UnMute(AudioType::Music);
    }
    if (prefs.GetInt(SFX_MUTED_KEY, 0) == 1) {
        Mute(AudioType::SFX);
    } else {
        UnMute(AudioType::SFX);
    }
}

void AudioManager::SetMusicMuted(bool value) {
    musicMuted = value;
    engine::PreferenceStore::Global().SetInt(MUSIC_MUTED_KEY, value ? 1 : 0);
}

void AudioManager::SetSFXMuted(bool value) {
    sfxMuted = value;
    engine::PreferenceStore::Global().SetInt(SFX_MUTED_KEY, value ? 1 : 0);
}

engine::AudioSource* AudioManager::SourceOf(AudioType audioType) const {
    switch (audioType) {
        case AudioType::Music:
            return musicAudioSource.Get();
        case AudioType::SFX:
            return sfxAudioSource.Get();
    }
    // Reached only by a value outside the enum; callers treat it like a channel without a source.
    return nullptr;
}

void AudioManager::ApplyMute(AudioType audioType, bool muted) {
    switch (audioType) {
        case AudioType::Music:
            SetMusicMuted(muted);
            break;
        case AudioType::SFX:
            SetSFXMuted(muted);
            break;
        default:
            return;  // not a channel
    }
    // The flag and the stored value are already set here, so a channel without a source still
    // remembers its mute.
    if (engine::AudioSource* source = SourceOf(audioType)) source->SetMute(muted);
}

void AudioManager::Mute(AudioType audioType) {
    ApplyMute(audioType, true);
}

void AudioManager::UnMute(AudioType audioType) {
    ApplyMute(audioType, false);
}

void AudioManager::ToggleMute(AudioType audioType) {
    switch (audioType) {
        case AudioType::Music:
            // Flips the manager's own flag rather than asking the source, so it works without one.
            ApplyMute(audioType, !musicMuted);
            break;
        case AudioType::SFX:
            ApplyMute(audioType, !sfxMuted);
            break;
    }
}

void AudioManager::PlayOneShot(const engine::AudioClip& audioClip, AudioType audioType, float volumeScale) {
    const float now = RealNow();
    // A dropped one-shot leaves lastPlaybackTime alone, so repeated calls cannot keep pushing the
    // gap forward. With the defaults 0.05 and 0.1, a clip played at 1.00 s and asked for again at
    // 1.07 s passes this gate but is stopped by the next one, while a different clip at 1.07 s
    // plays.
    if (now - lastPlaybackTime < allAudioMinTimeBetweenPlayback) return;
    if (std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), audioClip) !=
        recentlyPlayedAudioClips.end())
        return;
    lastPlaybackTime = now;
    if (engine::AudioSource* source = SourceOf(audioType)) source->PlayOneShot(audioClip, volumeScale);
    // The per-clip gap needs a running coroutine, so it is applied only while this object is
    // active; the general gap holds either way.
    if (gameObject()->activeInHierarchy())
        StartCoroutine(RestrictPlayback(audioClip, oneAudioMinTimeBetweenPlayback));
}

void AudioManager::PlayOneShot(const engine::AudioClip& audioClip, AudioType audioType) {
    engine::AudioSource* source = SourceOf(audioType);
    PlayOneShot(audioClip, audioType, source ? source->volume() : 1.0f);
}

// The clip is taken by value because the routine outlives the call that started it.
engine::Routine AudioManager::RestrictPlayback(engine::AudioClip audioClip, float seconds) {
    recentlyPlayedAudioClips.push_back(audioClip);
    co_await engine::WaitForSecondsRealtime{seconds};
    // Searched for again after the wait, since other routines may have added or erased entries
    // meanwhile and an older iterator would no longer be valid.
    auto it = std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), audioClip);
    if (it != recentlyPlayedAudioClips.end()) recentlyPlayedAudioClips.erase(it);
}

bool AudioManager::IsFading() const {
    // The handle stays set after a fade has run to its end, so the scheduler has to be asked as
    // well.
    return _playFadingProcess && engine::RoutineScheduler::Instance().IsRunning(_playFadingProcess);
}

void AudioManager::PlayFading(engine::AudioSource* audioSource, float fadeTime,
                              const engine::AudioClip& audioClip, float delayTime, float volumeScale) {
    // There is one handle for the whole manager, so a new fade stops the running one even if that
    // works on another source. This comes before the null test, so a call with a null source still
    // ends the current fade.
    if (_playFadingProcess) StopCoroutine(_playFadingProcess);
    _playFadingProcess = {};
    if (!audioSource) return;
    _playFadingProcess = StartCoroutine(PlayFadingProcess(engine::Ref<engine::AudioSource>(audioSource),
                                                          fadeTime, audioClip, delayTime, volumeScale));
}

void AudioManager::PlayFading(engine::AudioSource* audioSource, float fadeTime,
                              const engine::AudioClip& audioClip, float delayTime) {
    // The target is the source's volume at the moment of this call, read before a running fade is
    // stopped.
    PlayFading(audioSource, fadeTime, audioClip, delayTime, audioSource ? audioSource->volume() : 1.0f);
}

void AudioManager::PlayFading(engine::AudioSource* audioSource, float fadeTime,
                              const engine::AudioClip& audioClip) {
    PlayFading(audioSource, fadeTime, audioClip, 0.0f);
}

void AudioManager::PlayFading(AudioType audioType, float fadeTime, const engine::AudioClip& audioClip) {
    PlayFading(SourceOf(audioType), fadeTime, audioClip);
}

engine::Routine AudioManager::PlayFadingProcess(engine::Ref<engine::AudioSource> source, float fadeTime,
                                                engine::AudioClip audioClip, float delayTime,
                                                float volumeScale) {
    // Fade-out and fade-in each get half of fadeTime: with 2 s, one second down and one second up.
    const float half = fadeTime * 0.5f;
    float progress = 1.0f - volumeScale;
    // A zero fade time would divide by zero; it simply means no fade.
    const bool fades = half > 0.0f;
    // A silent source skips both the fade-out and the delay, so the new clip starts at once.
    if (source && source->isPlaying()) {
        const float start = source->volume();
        while (fades && progress <= half) {
            // The source can be destroyed during a wait, so the reference is tested again after
            // each one before it is used.
            if (!source) co_return;
            source->SetVolume(start + (0.0f - start) * progress / half);
            progress += engine::Time::unscaledDeltaTime();
            co_await engine::WaitForNextFrame{};
        }
        co_await engine::WaitForSecondsRealtime{delayTime};
    }
    if (!source) co_return;
    source->Stop();
    source->SetClip(audioClip);
    source->Play();
    // Counts from zero again for the fade-in, whose first step sets volume 0. With fadeTime 2 and
    // volumeScale 0.8, the volume is 0.4 after half a second.
    progress = 0.0f;
    while (fades && progress <= half) {
        if (!source) co_return;
        source->SetVolume(volumeScale * progress / half);
        progress += engine::Time::unscaledDeltaTime();
        co_await engine::WaitForNextFrame{};
    }
    // The loop's last step usually falls short of the target, so the exact volume is set here;
    // without a fade this is the only place that sets it.
    if (source) source->SetVolume(volumeScale);
}

void AudioManager::PlayAudioPack(std::shared_ptr<AudioPack> audioPack, AudioType audioType) {
    if (!audioPack) return;
    // The handle is not kept, so a second call does not stop the first and both packs run side by
    // side.
    StartCoroutine(PlayAudioPackProcess(std::move(audioPack), audioType));
}

engine::Routine AudioManager::PlayAudioPackProcess(std::shared_ptr<AudioPack> audioPack,
                                                   AudioType audioType) {
    // An empty pack has nothing to wait for; without this the loop would spin within one frame.
    if (audioPack->Clips().empty()) co_return;
    for (;;) {
        engine::AudioClip clip = audioPack->Next(true);
        PlayOneShot(clip, audioType);
        // Next has moved the cursor, so the selected clip is the one just requested. A 3 s clip
        // gives a 4 s wait, also when PlayOneShot dropped it.
        co_await engine::WaitForSecondsRealtime{float(audioPack->SelectedAudioClip().length()) + 1.0f};
    }
}

}  // namespace drapa
