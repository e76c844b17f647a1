// AudioSource: keeps its settings itself and mirrors them to its voice. Depends on AudioSystem,
// AudioSettings, GameObject and the log.
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Loading writes these members directly, past the setters and their range checks, so EnsureVoice
// checks volume and pitch before they reach a server. The voice id and system serial are left out
// because they only mean something in the running process.
void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("mute", &AudioSource::mute_);
}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

// Looks the system up by serial on each call instead of keeping a pointer, so a destroyed system
// yields null. The serial also tells apart equal ids from two servers: the first voice of each may
// well be index 0, generation 1.
AudioServer* AudioSource::GetVoiceServer() const {
    if (voice_.IsNull()) return nullptr;
    AudioSystem* system = AudioSystem::FindBySerial(voiceSystemSerial_);
    if (!system) return nullptr;
    AudioServer& server = system->server();
    return server.IsValidVoice(voice_) ? &server : nullptr;
}

AudioServer* AudioSource::EnsureVoice() {
    AudioSystem* system = AudioSystem::Current();
    // Serials start at 1, so the 0 of a source without a voice never matches. A match whose voice
    // the server no longer knows falls through and gets a new voice.
    if (system && system->serial() == voiceSystemSerial_) {
        if (AudioServer* server = GetVoiceServer()) return server;
    }
    // A voice in an older system that is no longer current goes, or it would sound on unheld.
    ReleaseVoice();
    if (!system) {
        // Shared by all sources, so the warning appears once per process.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("audio: an AudioSource played with no AudioSystem running; it stays silent");
        }
        return nullptr;
    }
    AudioServer& server = system->server();
    // Values from a content file have not been checked yet.
    volume_ = SanitiseVolume(volume_, "AudioSource volume");
    // The checked values are stored back, so volume() and pitch() report what the voice really
    // uses.
    pitch_ = SanitisePitch(pitch_);
    voice_ = server.CreateVoice();
    voiceSystemSerial_ = system->serial();
    // The setters reach a server only while a voice exists; whatever was set or loaded earlier has
    // to be pushed here.
    server.SetVolume(voice_, GetAudibleVolume());
    server.SetPitch(voice_, pitch_);
    server.SetLoop(voice_, loop_);
    return &server;
}

// Can run repeatedly, as OnDestroy and the destructor both call it: after the first call the id is
// null and nothing is destroyed twice. If the system is already gone, the id is simply forgotten.
void AudioSource::ReleaseVoice() {
    if (AudioServer* server = GetVoiceServer()) server->DestroyVoice(voice_);
    voice_ = {};
    voiceSystemSerial_ = 0;
}

bool AudioSource::CanPlay(const char* what) const {
    const GameObject* owner = gameObject();
    if (owner && owner->activeInHierarchy() && enabled() && !isDestroyed()) return true;
    Log::Warning(std::string("audio: ") + what + " on a disabled or inactive AudioSource" +
                 (owner ? " of '" + owner->name() + "'" : std::string()) + "; nothing plays");
    return false;
}

void AudioSource::SetClip(AudioClip clip) {
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = SanitiseVolume(volume, "AudioSource volume");
    if (AudioServer* server = GetVoiceServer()) server->SetVolume(voice_, GetAudibleVolume());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = SanitisePitch(pitch);
    if (AudioServer* server = GetVoiceServer()) server->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioServer* server = GetVoiceServer()) server->SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Mute is sent as volume 0 while volume_ keeps its value: at volume 0.6, muting sends 0 and
    // unmuting sends 0.6 again.
    if (AudioServer* server = GetVoiceServer()) server->SetVolume(voice_, GetAudibleVolume());
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioServer* server = EnsureVoice();
    if (!server) return;
    // The id is fetched at each play, after EnsureVoice has placed the voice in the current
    // system, so clip and voice belong to the same server.
    server->SetClip(voice_, clip_.id());
    server->Play(voice_);
}

void AudioSource::Stop() {
    if (AudioServer* server = GetVoiceServer()) server->Stop(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    AudioServer* server = EnsureVoice();
    if (!server) return;
    server->PlayOneShot(voice_, clip.id(), volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioServer* server = GetVoiceServer();
    return server && server->IsPlaying(voice_);
}

int AudioSource::CountPlayingOneShots() const {
    const AudioServer* server = GetVoiceServer();
    return server ? server->CountOneShots(voice_) : 0;
}

void AudioSource::OnEnable() {
    // A name that does not resolve still goes on to Play, where a missing audio system gets its
    // warning. A source with no clip at all stops here and makes no voice.
    if (playOnAwake_ && (clip_.IsValid() || !clip_.name().empty())) Play();
}

void AudioSource::OnDisable() {
    // The voice itself is kept, so enabling the source again can reuse it with its settings.
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

}  // namespace engine
