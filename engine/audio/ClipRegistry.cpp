// ClipRegistry: a sorted name map; the stock loader renders patches through the synth.
// Depends on AudioServer, SoundSynth, StockSounds and the log.
#include "engine/audio/ClipRegistry.h"

#include "engine/audio/SoundSynth.h"
#include "engine/audio/StockSounds.h"
#include "engine/core/Log.h"

namespace engine {

bool ClipRegistry::Add(std::string name, ClipId clip) {
    if (name.empty() || clip.IsNull()) {
        Log::Error("audio: clip registry refused an empty name or a null clip ('" + name + "')");
        return false;
    }
    const auto [it, inserted] = clips_.emplace(std::move(name), clip);
    if (!inserted) {
        Log::Error("audio: clip name '" + it->first + "' registered twice; the first clip stays");
        return false;
    }
    return true;
}

ClipId ClipRegistry::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? ClipId{} : it->second;
}

std::string_view ClipRegistry::FindName(ClipId clip) const {
    if (clip.IsNull()) return {};
    for (const auto& [name, id] : clips_) {
        if (id == clip) return name;
    }
    return {};
}

bool ClipRegistry::Remove(std::string_view name) {
    const auto it = clips_.find(name);
    if (it == clips_.end()) return false;
    clips_.erase(it);
    return true;
}

std::vector<std::string> ClipRegistry::GetNames() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& entry : clips_)
        names.push_back(entry.first);
    return names;
}

int LoadStockClips(AudioServer& server, ClipRegistry& registry) {
    int registered = 0;
    auto add = [&](std::string name, PcmBuffer pcm) {
        const ClipId clip = server.CreateClip(std::move(pcm), name);
        if (clip.IsNull()) return;  // the server logged why
        if (registry.Add(name, clip)) {
            ++registered;
        } else {
            server.DestroyClip(clip);
        }
    };
    // A silent server only needs lengths; a buffer of the right size gives it those without the
    // rendering, which is most of start-up in headless runs.
    const bool audible = server.IsAudible();
    auto silence = [](std::size_t frames) {
        PcmBuffer pcm;
        pcm.samples.assign(frames * kAudioChannels, 0);
        return pcm;
    };
    for (const SoundPatch& patch : MakeStockSoundPatches()) {
        add(patch.name, audible ? RenderSoundPatch(patch) : silence(GetPatchFrameCount(patch)));
    }
    const MusicScore music = MakeStockMusicScore();
    add(std::string(StockSound::kMusicLoop),
        audible ? RenderMusicScore(music) : silence(GetScoreFrameCount(music)));
    return registered;
}

}  // namespace engine
