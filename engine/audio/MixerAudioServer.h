// MixerAudioServer: the audio server on SDL2_mixer. Every clip is held as 16-bit stereo PCM and played
// as a chunk on a mixer channel this server hands out itself, so a channel's owner is always known.
// Pitch is a resampled copy of the clip, cached per clip and quantised pitch.
// Depends on AudioServer, AudioSlots, PitchResampler, ClipFileReader, SDL2 and SDL2_mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSlots.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioServer final : public AudioServer {
public:
    // Opens the default device at 44.1 kHz stereo 16-bit; null (with the reason in `error`) without one.
    static std::unique_ptr<MixerAudioServer> Open(std::string& error);
    ~MixerAudioServer() override;
    MixerAudioServer(const MixerAudioServer&) = delete;
    MixerAudioServer& operator=(const MixerAudioServer&) = delete;

    const char* GetBackendName() const override { return "mixer"; }
    bool IsAudible() const override { return true; }

    ClipId CreateClip(PcmBuffer pcm, std::string name) override;
    ClipId LoadClip(const std::string& path) override;
    void DestroyClip(ClipId clip) override;
    bool IsValidClip(ClipId clip) const override { return clips_.Find(clip) != nullptr; }
    double GetClipLength(ClipId clip) const override;

    VoiceId CreateVoice() override { return voices_.Insert(Voice{}); }
    void DestroyVoice(VoiceId voice) override;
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

    void SetPaused(bool paused) override;
    bool IsPaused() const override { return paused_; }
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() const override { return masterVolume_; }

    void Update(double deltaSeconds) override;

    // Resampled copies held for the clip (pitch 1 included once played); lets tests see the cache.
    int CountCachedPitches(ClipId clip) const;

private:
    struct PitchedChunk {
        std::unique_ptr<PcmBuffer> pcm;  // null for pitch 1, which plays the clip's own samples
        Mix_Chunk* chunk = nullptr;
        unsigned lastUse = 0;
    };
    struct Clip {
        std::string name;
        std::unique_ptr<PcmBuffer> pcm;  // heap-held so chunk pointers survive slot moves
        std::map<int, PitchedChunk> pitched;
    };
    struct Voice {
        ClipId clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        int mainChannel = -1;
    };
    struct Channel {
        bool busy = false;
        bool oneShot = false;
        VoiceId voice;
        ClipId clip;
        Mix_Chunk* chunk = nullptr;
        float volumeScale = 1.0f;
    };

    MixerAudioServer() = default;
    Mix_Chunk* GetPitchedChunk(ClipId clipId, float pitch);
    void EvictPitchedChunks(Clip& clip);
    int AcquireChannel();
    void ReclaimChannels();
    bool IsChannelSounding(int channel) const;
    void StartChannel(int channel, Mix_Chunk* chunk, bool loop);
    void HaltChannel(int channel);
    void ApplyChannelVolume(int channel);

    AudioSlots<ClipId, Clip> clips_;
    AudioSlots<VoiceId, Voice> voices_;
    std::vector<Channel> channels_;
    bool paused_ = false;
    float masterVolume_ = 1.0f;
    unsigned useCounter_ = 0;
    bool warnedNoChannel_ = false;
};

}  // namespace engine
