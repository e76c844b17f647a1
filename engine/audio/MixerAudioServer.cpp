// MixerAudioServer: SDL2_mixer channels driven by the server's own channel table.
// Depends on SDL2, SDL2_mixer, ClipFileReader, PitchResampler, AudioSettings and the log.
#include "engine/audio/MixerAudioServer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/ClipFileReader.h"
#include "engine/audio/PitchResampler.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Plays clips through SDL_mixer while keeping its own table, channels_, whose index equals the
// mixer's channel number. A play request takes a chunk from GetPitchedChunk and a number from
// AcquireChannel, fills in the table entry, then calls StartChannel, which reads that entry.
// Finished sounds are found by polling: ReclaimChannels compares the table with Mix_Playing, and
// runs from Update and before a channel is handed out or a cached copy evicted. Chunks point into
// PCM owned by clips_, so a chunk has to be stopped and freed before its samples go.
constexpr int kInitialChannels = 32;
// Past this, a burst of one-shots is dropped rather than growing the mixer's per-callback work.
constexpr int kMaxChannels = 128;
// Resampled copies kept per clip; the least recently used idle copy goes first.
constexpr std::size_t kMaxPitchedChunks = 12;
constexpr int kPitchOneStep = 100;

// Wraps the samples without copying them, so the buffer must outlive the chunk and must not be
// resized meanwhile. Mix_FreeChunk later releases the chunk but leaves these samples to their
// PcmBuffer.
Mix_Chunk* CreateChunk(PcmBuffer& pcm) {
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.samples.data()),
                             static_cast<Uint32>(pcm.samples.size() * sizeof(std::int16_t)));
}

}  // namespace

// A server object is created only after the device has opened, so the destructor can close the
// device unconditionally.
std::unique_ptr<MixerAudioServer> MixerAudioServer::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No allowed changes: SDL converts for the device, so every chunk stays in our one format.
    if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kAudioChannels, 1024, nullptr, 0) != 0) {
        // The message is copied before the quit below, which balances the successful init above;
        // SDL counts subsystem inits.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kInitialChannels);
    std::unique_ptr<MixerAudioServer> server(new MixerAudioServer());
    // The table must stay as long as the mixer's channel list, because one index addresses both.
    server->channels_.resize(kInitialChannels);
    return server;
}

// Order matters: channels stop first, then the chunks are freed while the mixer is still open,
// then the device closes. The PCM goes last, when the members are destroyed after this body.
MixerAudioServer::~MixerAudioServer() {
    Mix_HaltChannel(-1);
    clips_.ForEach([](ClipId, Clip& clip) {
        for (auto& [step, pitched] : clip.pitched)
            Mix_FreeChunk(pitched.chunk);
    });
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId MixerAudioServer::CreateClip(PcmBuffer pcm, std::string name) {
    // Catches an empty buffer and an odd sample count: 5 samples hold two frames and a stray left
    // sample.
    if (pcm.FrameCount() == 0 || pcm.samples.size() % kAudioChannels != 0) {
        Log::Error("audio: clip '" + name + "' has no whole stereo frames; not created");
        return {};
    }
    Clip clip;
    clip.name = std::move(name);
    clip.pcm = std::make_unique<PcmBuffer>(std::move(pcm));
    return clips_.Insert(std::move(clip));
}

// Decodes into a temporary mixer chunk, copies its samples into a buffer of our own and frees the
// chunk, so loaded and generated clips share one path through CreateClip.
ClipId MixerAudioServer::LoadClip(const std::string& path) {
    // The device is open, so SDL_mixer decodes any format it knows into our exact format.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("audio: cannot read sound file '" + path + "': " + Mix_GetError());
        return {};
    }
    PcmBuffer pcm;
    // Rounds down to whole stereo frames: 10 bytes are 5 samples, so 4 are kept. The copy below
    // takes its size from this result and so stays inside the chunk.
    pcm.samples.resize(chunk->alen / sizeof(std::int16_t) / kAudioChannels * kAudioChannels);
    std::memcpy(pcm.samples.data(), chunk->abuf, pcm.samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return CreateClip(std::move(pcm), path);
}

// Sounds using the clip are halted first, then voices forget it, then the chunks are freed, and
// erasing the slot finally releases the PCM they pointed into. A voice may keep a stale
// mainChannel after this; ReclaimChannels clears it before that channel can be handed out again.
void MixerAudioServer::DestroyClip(ClipId clipId) {
    Clip* clip = clips_.Find(clipId);
    if (!clip) return;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[i].busy && channels_[i].clip == clipId) HaltChannel(i);
    }
    voices_.ForEach([clipId](VoiceId, Voice& voice) {
        if (voice.clip == clipId) voice.clip = {};
    });
    for (auto& [step, pitched] : clip->pitched)
        Mix_FreeChunk(pitched.chunk);
    clips_.Erase(clipId);
}

double MixerAudioServer::GetClipLength(ClipId clipId) const {
    const Clip* clip = clips_.Find(clipId);
    return clip ? clip->pcm->LengthSeconds() : 0.0;
}

int MixerAudioServer::CountCachedPitches(ClipId clipId) const {
    const Clip* clip = clips_.Find(clipId);
    return clip ? static_cast<int>(clip->pitched.size()) : 0;
}

// Looks up the copy by pitch in hundredths, so 1.25 has key 125, and builds it on a miss. Returns
// null for an unknown clip or when the mixer makes no chunk; nothing is cached then.
Mix_Chunk* MixerAudioServer::GetPitchedChunk(ClipId clipId, float pitch) {
    Clip* clip = clips_.Find(clipId);
    if (!clip) return nullptr;
    const int step = GetPitchStep(pitch);
    auto found = clip->pitched.find(step);
    if (found == clip->pitched.end()) {
        // Room is made before the new copy enters the map, so the eviction cannot pick the chunk
        // about to be returned.
        if (clip->pitched.size() >= kMaxPitchedChunks) EvictPitchedChunks(*clip);
        PitchedChunk pitched;
        // Unpitched playback points straight at the clip's samples and leaves pitched.pcm null,
        // saving a second copy.
        if (step == kPitchOneStep) {
            pitched.chunk = CreateChunk(*clip->pcm);
        } else {
            pitched.pcm = std::make_unique<PcmBuffer>(ResampleForPitch(*clip->pcm, pitch));
            pitched.chunk = CreateChunk(*pitched.pcm);
        }
        if (!pitched.chunk) {
            Log::Error("audio: cannot make a mixer chunk for '" + clip->name + "': " + Mix_GetError());
            return nullptr;
        }
        found = clip->pitched.emplace(step, std::move(pitched)).first;
    }
    // Stamped on hits as well as on new copies; eviction compares these stamps to find the least
    // recently used.
    found->second.lastUse = ++useCounter_;
    return found->second.chunk;
}

void MixerAudioServer::EvictPitchedChunks(Clip& clip) {
    // Without this, channels that have finished but are still marked busy would keep their copies
    // from being evicted.
    ReclaimChannels();
    auto oldest = clip.pitched.end();
    for (auto it = clip.pitched.begin(); it != clip.pitched.end(); ++it) {
        const bool inUse = std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) {
            return c.busy && c.chunk == it->second.chunk;
        });
        if (!inUse && (oldest == clip.pitched.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    }
    // Every copy sounding: keep them all; the cache shrinks back on a later miss.
    if (oldest == clip.pitched.end()) return;
    Mix_FreeChunk(oldest->second.chunk);
    clip.pitched.erase(oldest);
}

// The busy flag can lag behind the mixer until the next reclaim, so both are asked. A paused
// channel still counts as playing in SDL_mixer.
bool MixerAudioServer::IsChannelSounding(int channel) const {
    return channels_[channel].busy && Mix_Playing(channel) != 0;
}

// Entries are cleared first, so the second pass can detach voices from channels that are no longer
// busy. Skipping that pass would let a voice's old index point at a channel later given to another
// voice.
void MixerAudioServer::ReclaimChannels() {
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[i].busy && Mix_Playing(i) == 0) channels_[i] = Channel{};
    }
    voices_.ForEach([this](VoiceId, Voice& voice) {
        if (voice.mainChannel >= 0 && !channels_[voice.mainChannel].busy) voice.mainChannel = -1;
    });
}

// Returns a free index or -1 but does not mark it busy; the caller must fill in the entry before
// asking again, or it gets the same index.
int MixerAudioServer::AcquireChannel() {
    ReclaimChannels();
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (!channels_[i].busy) return i;
    }
    const int count = static_cast<int>(channels_.size());
    if (count >= kMaxChannels) {
        if (!warnedNoChannel_) {
            Log::Warning("audio: all " + std::to_string(kMaxChannels) +
                         " mixer channels busy; sound dropped");
            warnedNoChannel_ = true;
        }
        return -1;
    }
    // Doubles from 32 to 64 to 128. The old count is returned because it is the index of the first
    // new channel.
    const int grown = std::min(kMaxChannels, count * 2);
    Mix_AllocateChannels(grown);
    channels_.resize(grown);
    return count;
}

// The caller must have written channels_[channel] already, since the volume is computed from it.
// Volume is set before playback so the sound does not begin at the level left by the channel's
// previous user.
void MixerAudioServer::StartChannel(int channel, Mix_Chunk* chunk, bool loop) {
    ApplyChannelVolume(channel);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error(std::string("audio: mixer refused to play: ") + Mix_GetError());
        channels_[channel] = Channel{};
        return;
    }
    // The listener's pause holds sounds started during it too.
    if (paused_) Mix_Pause(channel);
}

void MixerAudioServer::HaltChannel(int channel) {
    Mix_HaltChannel(channel);
    channels_[channel] = Channel{};
}

void MixerAudioServer::ApplyChannelVolume(int channel) {
    const Channel& c = channels_[channel];
    const Voice* voice = voices_.Find(c.voice);
    // Master 0.5, voice 0.8 and one-shot scale 0.5 multiply to 0.2, which becomes 26 of the
    // mixer's 128 steps. The clamp keeps the product within the mixer's range.
    const float volume = masterVolume_ * (voice ? voice->volume : 1.0f) * c.volumeScale;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioServer::DestroyVoice(VoiceId voice) {
    if (!voices_.Find(voice)) return;
    // Stopping comes first because it needs the voice's slot; afterwards no busy channel carries
    // this id.
    Stop(voice);
    voices_.Erase(voice);
}

// Affects the next Play; a sound already on a channel keeps its own clip id and chunk.
void MixerAudioServer::SetClip(VoiceId voice, ClipId clip) {
    if (Voice* v = voices_.Find(voice)) v->clip = clip;
}

ClipId MixerAudioServer::GetClip(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? v->clip : ClipId{};
}

// Restarts the voice's own sound and leaves its one-shots running. The old sound is halted before
// the lookup, so a Play that then fails still silences it.
void MixerAudioServer::Play(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    if (v->mainChannel >= 0) {
        HaltChannel(v->mainChannel);
        v->mainChannel = -1;
    }
    Mix_Chunk* chunk = GetPitchedChunk(v->clip, v->pitch);
    if (!chunk) {
        Log::Warning("audio: Play on a voice without a valid clip; nothing plays");
        return;
    }
    const int channel = AcquireChannel();
    if (channel < 0) return;
    channels_[channel] = Channel{true, false, voice, v->clip, chunk, 1.0f};
    v->mainChannel = channel;
    StartChannel(channel, chunk, v->loop);
}

// One-shots are stopped too, as their channels carry the same voice id as the main sound.
void MixerAudioServer::Stop(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[i].busy && channels_[i].voice == voice) HaltChannel(i);
    }
    v->mainChannel = -1;
}

// Borrows the voice's pitch and volume but never touches mainChannel, so it overlaps the main
// sound and earlier one-shots. The loop setting is ignored.
void MixerAudioServer::PlayOneShot(VoiceId voice, ClipId clip, float volumeScale) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    Mix_Chunk* chunk = GetPitchedChunk(clip, v->pitch);
    if (!chunk) {
        Log::Warning("audio: PlayOneShot with an invalid clip; nothing plays");
        return;
    }
    const int channel = AcquireChannel();
    if (channel < 0) return;
    channels_[channel] =
        Channel{true, true, voice, clip, chunk, SanitiseVolume(volumeScale, "one-shot volume")};
    StartChannel(channel, chunk, false);
}

bool MixerAudioServer::IsPlaying(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v && v->mainChannel >= 0 && IsChannelSounding(v->mainChannel);
}

int MixerAudioServer::CountOneShots(VoiceId voice) const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[i].oneShot && channels_[i].voice == voice && IsChannelSounding(i)) ++count;
    }
    return count;
}

void MixerAudioServer::SetVolume(VoiceId voice, float volume) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    v->volume = SanitiseVolume(volume, "voice volume");
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[i].busy && channels_[i].voice == voice) ApplyChannelVolume(i);
    }
}

float MixerAudioServer::GetVolume(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? v->volume : 0.0f;
}

void MixerAudioServer::SetPitch(VoiceId voice, float pitch) {
    // Pitch is baked into the chunk, so a change is heard from the next Play or PlayOneShot.
    if (Voice* v = voices_.Find(voice)) v->pitch = SanitisePitch(pitch);
}

float MixerAudioServer::GetPitch(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? v->pitch : 1.0f;
}

void MixerAudioServer::SetLoop(VoiceId voice, bool loop) {
    // The mixer gets its loop count when a sound starts, so a sound already playing is unaffected.
    if (Voice* v = voices_.Find(voice)) v->loop = loop;
}

bool MixerAudioServer::IsLooping(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v && v->loop;
}

void MixerAudioServer::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // Pauses what is active now; StartChannel handles sounds that begin later, using paused_.
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void MixerAudioServer::SetMasterVolume(float volume) {
    masterVolume_ = SanitiseVolume(volume, "master volume");
    // Volume is stored per mixer channel, so sounding channels need recomputing; idle ones get
    // theirs on start.
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
        if (channels_[i].busy) ApplyChannelVolume(i);
    }
}

// The elapsed time is ignored because the device plays in real time.
void MixerAudioServer::Update(double) {
    ReclaimChannels();
}

}  // namespace engine
