// AudioServer: the audio back end behind opaque clip and voice ids, so scene objects never hold a
// device handle and a headless run swaps in the null server. Clips are PCM (synthesised) or files;
// voices are sources with volume, pitch and loop that play a clip or fire one-shots.
// Depends on AudioIds and PcmBuffer; the implementations bring SDL2_mixer or nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioIds.h"
#include "engine/audio/PcmBuffer.h"

namespace engine {

class AudioServer {
public:
    virtual ~AudioServer() = default;

    // Which back end this is ("mixer" or "null"), for the start-up log and tests.
    virtual const char* GetBackendName() const = 0;
    // False when nothing reaches a speaker; start-up then skips rendering sounds nobody hears and
    // only keeps their lengths.
    virtual bool IsAudible() const = 0;

    // Clips. A bad buffer or an unreadable file logs a line and returns a null id.
    virtual ClipId CreateClip(PcmBuffer pcm, std::string name) = 0;
    virtual ClipId LoadClip(const std::string& path) = 0;
    // Stops every voice still playing the clip before it goes, so nothing reads freed samples.
    virtual void DestroyClip(ClipId clip) = 0;
    virtual bool IsValidClip(ClipId clip) const = 0;
    // Seconds at pitch 1; 0 for an unknown clip.
    virtual double GetClipLength(ClipId clip) const = 0;

    // Voices.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual bool IsValidVoice(VoiceId voice) const = 0;
    virtual void SetClip(VoiceId voice, ClipId clip) = 0;
    virtual ClipId GetClip(VoiceId voice) const = 0;
    // Restarts the voice's own clip from the beginning; one-shots already sounding go on.
    virtual void Play(VoiceId voice) = 0;
    // Stops the voice's clip and its one-shots.
    virtual void Stop(VoiceId voice) = 0;
    // Fires the clip once on the voice, beside whatever it plays, at volume x volumeScale.
    virtual void PlayOneShot(VoiceId voice, ClipId clip, float volumeScale) = 0;
    // True while the voice's own clip sounds (also while the listener is paused); one-shots excluded.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual int CountOneShots(VoiceId voice) const = 0;
    // Volume 0..1, applied at once to what sounds. Pitch 0.25..4 (1 = as recorded), applied from the
    // next Play or PlayOneShot because the mixer plays resampled copies. Loop applies from the next Play.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual float GetVolume(VoiceId voice) const = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual float GetPitch(VoiceId voice) const = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsLooping(VoiceId voice) const = 0;

    // The listener: one pause for every voice (new sounds start paused too) and a master volume.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() const = 0;

    // Called once a frame with the unscaled frame time (sound does not slow with the time scale):
    // retires finished sounds.
    virtual void Update(double deltaSeconds) = 0;
};

// Opens the sound device unless headless; without a device it falls back to the null server with one
// log line. Never fails.
std::unique_ptr<AudioServer> CreateAudioServer(bool headless);

}  // namespace engine
