// AudioSource: a component that plays clips: its own clip (play, stop, loop, is playing) and
// one-shots beside it, with volume, pitch and mute. Its voice is made on first use in the current
// AudioSystem's server (templates and sources that never sound cost nothing) and moves to a newer
// system at the next play there.
// Disabling the source or deactivating its object stops everything it plays; destroying it frees
// the voice. Depends on AudioClip, AudioSystem, Reflection.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioIds.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioServer;

class AudioSource final : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void Reflect(TypeBuilder<AudioSource>& b);

    AudioSource() = default;
    ~AudioSource() override;

    const AudioClip& clip() const { return clip_; }
    // Takes effect from the next Play; what sounds now goes on.
    void SetClip(AudioClip clip);
    float volume() const { return volume_; }
    // 0..1, at once, one-shots included.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // 0.25..4; from the next Play or PlayOneShot.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    // From the next Play.
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    // Silences the source without stopping it: it still counts as playing.
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    // Plays the clip each time the source becomes enabled and active.
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    // Restarts the clip from its beginning. Refused (logged) on a disabled or inactive source.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Plays `clip` once at volume x volumeScale beside whatever the source plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // True while the source's own clip plays (also while the listener is paused or the source muted).
    bool isPlaying() const;
    // One-shots of this source still sounding.
    int CountPlayingOneShots() const;
    // The voice in its system's server; null before the first play or once it is gone.
    VoiceId voiceId() const { return GetVoiceServer() ? voice_ : VoiceId{}; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The server holding this source's voice (current or not), or null once it is gone.
    AudioServer* GetVoiceServer() const;
    // Makes the voice in the current system if needed and pushes the settings to it.
    AudioServer* EnsureVoice();
    void ReleaseVoice();
    bool CanPlay(const char* what) const;
    float GetAudibleVolume() const { return mute_ ? 0.0f : volume_; }

    AudioClip clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    VoiceId voice_;
    std::uint64_t voiceSystemSerial_ = 0;
};

}  // namespace engine
