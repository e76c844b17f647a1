// NullAudioServer: game-time bookkeeping of clips and voices, no sound. Depends on AudioServer,
// ClipFileReader, PitchResampler and the log.
#include "engine/audio/NullAudioServer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/ClipFileReader.h"
#include "engine/audio/PitchResampler.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps a clip as its name, frame count and length, and a playing sound as a countdown in game
// seconds; samples are not stored. Play and PlayOneShot look up the clip, get its pitched length
// from GetPlayedLength and put a Sound on the voice. Update alone moves time forward: it counts
// sounds down, wraps loops and removes finished sounds, so the queries merely check what is left
// on the voice. Empty input and partial stereo frames are refused with an invalid id.
ClipId NullAudioServer::CreateClip(PcmBuffer pcm, std::string name) {
    if (pcm.FrameCount() == 0 || pcm.samples.size() % kAudioChannels != 0) {
        Log::Error("audio: clip '" + name + "' has no whole stereo frames; not created");
        return {};
    }
    const double length = pcm.LengthSeconds();
    return clips_.Insert(Clip{std::move(name), pcm.FrameCount(), length});
}

// WAV files are read in full, which gives an exact frame count. For other files just the length is
// known, and the stored 0 frames tells GetPlayedLength to work from seconds.
ClipId NullAudioServer::LoadClip(const std::string& path) {
    if (HasWavExtension(path)) {
        std::optional<PcmBuffer> pcm = ReadWavFile(path);
        if (!pcm) return {};
        return CreateClip(std::move(*pcm), path);
    }
    const std::optional<double> length = ReadFileLength(path);
    if (!length) return {};
    return clips_.Insert(Clip{path, 0, *length});
}

void NullAudioServer::DestroyClip(ClipId clip) {
    if (!clips_.Find(clip)) return;
    // A voice can be sounding a clip other than the one set on it, so its main sound, its
    // one-shots and its assigned clip are tested separately.
    voices_.ForEach([clip](VoiceId, Voice& voice) {
        if (voice.main && voice.main->clip == clip) voice.main.reset();
        std::erase_if(voice.oneShots, [clip](const Sound& s) { return s.clip == clip; });
        if (voice.clip == clip) voice.clip = {};
    });
    clips_.Erase(clip);
}

double NullAudioServer::GetClipLength(ClipId clip) const {
    const Clip* found = clips_.Find(clip);
    return found ? found->length : 0.0;
}

// With a frame count it uses the resampler's own rounding, so lengths match the copies the mixer
// plays: 44101 frames at pitch 2 become 22050 frames, exactly 0.5 s. With seconds alone it
// divides: 3 s at pitch 1.5 last 2 s.
double NullAudioServer::GetPlayedLength(const Clip& clip, float pitch) const {
    if (clip.frames > 0) {
        return static_cast<double>(GetResampledFrameCount(clip.frames, pitch)) / kAudioSampleRate;
    }
    return clip.length / pitch;
}

void NullAudioServer::SetClip(VoiceId voice, ClipId clip) {
    if (Voice* v = voices_.Find(voice)) v->clip = clip;
}

ClipId NullAudioServer::GetClip(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? v->clip : ClipId{};
}

// Replaces any main sound, and an invalid clip clears it too. Length and loop flag are copied into
// the Sound, so later SetPitch, SetLoop or SetClip calls wait for the next Play.
void NullAudioServer::Play(VoiceId voice) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    const Clip* clip = clips_.Find(v->clip);
    if (!clip) {
        Log::Warning("audio: Play on a voice without a valid clip; nothing plays");
        v->main.reset();
        return;
    }
    const double length = GetPlayedLength(*clip, v->pitch);
    v->main = Sound{v->clip, length, length, v->loop};
}

void NullAudioServer::Stop(VoiceId voice) {
    if (Voice* v = voices_.Find(voice)) {
        v->main.reset();
        v->oneShots.clear();
    }
}

void NullAudioServer::PlayOneShot(VoiceId voice, ClipId clip, float volumeScale) {
    Voice* v = voices_.Find(voice);
    if (!v) return;
    const Clip* found = clips_.Find(clip);
    if (!found) {
        Log::Warning("audio: PlayOneShot with an invalid clip; nothing plays");
        return;
    }
    // The voice's current pitch fixes the length, and the entry never loops, whatever the voice's
    // loop setting.
    const double length = GetPlayedLength(*found, v->pitch);
    v->oneShots.push_back(Sound{clip, length, length, false});
}

bool NullAudioServer::IsPlaying(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    // Presence is enough, because Update removes the sound once its time has run out.
    return v && v->main.has_value();
}

int NullAudioServer::CountOneShots(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? static_cast<int>(v->oneShots.size()) : 0;
}

void NullAudioServer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = voices_.Find(voice)) v->volume = SanitiseVolume(volume, "voice volume");
}

float NullAudioServer::GetVolume(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? v->volume : 0.0f;
}

void NullAudioServer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = voices_.Find(voice)) v->pitch = SanitisePitch(pitch);
}

float NullAudioServer::GetPitch(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v ? v->pitch : 1.0f;
}

void NullAudioServer::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = voices_.Find(voice)) v->loop = loop;
}

bool NullAudioServer::IsLooping(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v && v->loop;
}

void NullAudioServer::SetMasterVolume(float volume) {
    masterVolume_ = SanitiseVolume(volume, "master volume");
}

void NullAudioServer::Update(double deltaSeconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (paused_ || !(deltaSeconds > 0.0)) return;
    voices_.ForEach([deltaSeconds](VoiceId, Voice& voice) {
        if (voice.main) {
            Sound& s = *voice.main;
            s.remaining -= deltaSeconds;
            if (s.loop) {
                // Carries the overshoot into the next pass, even across several loops: with length
                // 2.0 and remaining at -4.5, fmod gives 0.5 and 1.5 s remain. Landing exactly on 0
                // restores the full length.
                if (s.remaining <= 0.0) s.remaining = s.length - std::fmod(-s.remaining, s.length);
            } else if (s.remaining <= 0.0) {
                voice.main.reset();
            }
        }
        for (Sound& s : voice.oneShots)
            s.remaining -= deltaSeconds;
        // Removal waits until the countdown loop is done, since erasing inside it would invalidate
        // the iteration.
        std::erase_if(voice.oneShots, [](const Sound& s) { return s.remaining <= 0.0; });
    });
}

double NullAudioServer::GetRemainingSeconds(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    return v && v->main ? v->main->remaining : 0.0;
}

}  // namespace engine
