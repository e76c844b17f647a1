// OrboAudioManager: the music's clip found by name or packaged file, and the switch.
#include "platform/OrboAudioManager.h"

#include "core/SingletonRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Resources.h"

namespace drapa {

namespace {
// Background music is loaded on the first play and then kept in clip. PlayMusic runs LoadMusic for
// the clip and Source for the audio source, and records in isPlayingMusic whether playback began.
// SetSound keeps openSound, which PlayMusic obeys, so the switch has to be set before music can
// start. The first object to wake becomes the shared instance.
engine::Ref<OrboAudioManager> g_instance;
void ResetInstance() {
    g_instance.Reset();
}
constexpr const char* kMusicFiles[] = {"Audio/bgm.ogg", "Audio/bgm.wav", "Audio/bgm.mp3"};
}  // namespace

OrboAudioManager* OrboAudioManager::instance() {
    // Awake also comes through here, so the reset is registered before g_instance is first set.
    RegisterSingletonReset<OrboAudioManager>(&ResetInstance);
    return g_instance.Get();
}

void OrboAudioManager::Awake() {
    if (!instance()) g_instance = this;
}

void OrboAudioManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
}

engine::AudioSource* OrboAudioManager::Source() {
    if (engine::AudioSource* s = audioSource.Get()) return s;
    engine::AudioSource* s = gameObject()->GetComponent<engine::AudioSource>();
    if (!s) s = gameObject()->AddComponent<engine::AudioSource>();
    // Playback must wait for PlayMusic, which checks the sound switch first.
    s->SetPlayOnAwake(false);
    audioSource = s;
    return s;
}

bool OrboAudioManager::LoadMusic() {
    if (clip) return true;
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return false;
    clip = engine::AudioClip::Named(kMusicResource);
    if (clip) return true;
    // Tried in order ogg, wav, mp3; a file that exists but fails to load is passed over for the
    // next one.
    for (const char* file : kMusicFiles) {
        if (!engine::Resources::Exists(file)) continue;
        const engine::ClipId id = audio->server().LoadClip(engine::Resources::contentRoot() + "/" + file);
        if (id.IsNull()) continue;
        audio->clips().Add(kMusicResource, id);
        clip = engine::AudioClip::FromId(id, kMusicResource);
        return true;
    }
    if (!missingReported_) engine::Log::Info(std::string("OrboAudioManager: no ") + kMusicResource + " packaged; no music");
    missingReported_ = true;
    return false;
}

void OrboAudioManager::PlayMusic() {
    if (isPlayingMusic || !openSound) return;
    if (!LoadMusic()) return;
    engine::AudioSource* s = Source();
    s->SetClip(clip);
    s->SetLoop(true);
    // SetSound(false) leaves the source at volume 0, so a restart has to raise it again.
    s->SetVolume(1.0f);
    s->SetPitch(1.0f);
    s->Play();
    // Read back from the source, so a start that failed can be tried again by a later call.
    isPlayingMusic = s->isPlaying();
}

void OrboAudioManager::SetSound(bool open) {
    openSound = open;
    if (open) {
        if (!isPlayingMusic) PlayMusic();
        return;
    }
    engine::AudioSource* s = Source();
    s->SetVolume(0.0f);
    s->Stop();
    // Stopped music is no longer playing: switching the sound on again restarts it.
    isPlayingMusic = false;
}

}  // namespace drapa
