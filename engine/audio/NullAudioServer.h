// NullAudioServer: the audio server of headless runs and of machines without a sound device. It plays
// nothing but keeps the mixer's bookkeeping in the time it is driven with (what sounds, for how long), so
// tests and the bot see the same "is playing" and lengths. Depends on AudioServer, AudioSlots,
// PitchResampler.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSlots.h"

namespace engine {

class NullAudioServer final : public AudioServer {
public:
    const char* GetBackendName() const override { return "null"; }
    bool IsAudible() const override { return false; }

    ClipId CreateClip(PcmBuffer pcm, std::string name) override;
    ClipId LoadClip(const std::string& path) override;
    void DestroyClip(ClipId clip) override;
    bool IsValidClip(ClipId clip) const override { return clips_.Find(clip) != nullptr; }
    double GetClipLength(ClipId clip) const override;

    VoiceId CreateVoice() override { return voices_.Insert(Voice{}); }
    void DestroyVoice(VoiceId voice) override { voices_.Erase(voice); }
    bool IsValidVoice(VoiceId voice) const override { return voices_.Find(voice) != nullptr; }
    void SetClip(VoiceId voice, ClipId clip) override;
    ClipId GetClip(VoiceId voice) const override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void PlayOneShot(VoiceId voice, ClipId clip, float volumeScale) override;
    bool IsPlaying(VoiceId voice) const override;
    int CountOneShots(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    float GetVolume(VoiceId voice) const override;
    void SetPitch(VoiceId voice, float pitch) override;
    float GetPitch(VoiceId voice) const override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsLooping(VoiceId voice) const override;

    void SetPaused(bool paused) override { paused_ = paused; }
    bool IsPaused() const override { return paused_; }
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() const override { return masterVolume_; }

    void Update(double deltaSeconds) override;

    // Seconds of game time left for the voice's own clip (0 when silent); lets tests check lengths.
    double GetRemainingSeconds(VoiceId voice) const;
    // Live voices; lets tests see that sources give theirs back.
    std::size_t CountVoices() const { return voices_.Count(); }

private:
    struct Clip {
        std::string name;
        std::size_t frames = 0;  // 0 when only the length is known (a streamed file)
        double length = 0.0;
    };
    struct Sound {
        ClipId clip;
        double remaining = 0.0;
        double length = 0.0;
        bool loop = false;
    };
    struct Voice {
        ClipId clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        std::optional<Sound> main;
        std::vector<Sound> oneShots;
    };

    double GetPlayedLength(const Clip& clip, float pitch) const;

    AudioSlots<ClipId, Clip> clips_;
    AudioSlots<VoiceId, Voice> voices_;
    bool paused_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
