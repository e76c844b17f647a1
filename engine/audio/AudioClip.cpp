// AudioClip: lazy resolution against the current system and the name-based field codec.
// Depends on AudioSystem, StockSounds.
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/StockSounds.h"

namespace engine {
namespace {

bool IsStockClipName(std::string_view name) {
    // Load uses this list to check names when no audio system exists.
    const std::span<const std::string_view> names = GetStockClipNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

AudioClip AudioClip::Named(std::string name) {
    AudioClip clip;
    // Only the name is stored, so a clip can be made before any audio system exists; id() looks it
    // up on demand.
    clip.name_ = std::move(name);
    return clip;
}

AudioClip AudioClip::FromId(ClipId id, std::string name) {
    AudioClip clip;
    clip.name_ = std::move(name);
    // An id has meaning only within one system, so without a current system it is dropped and the
    // name alone is kept.
    if (AudioSystem* system = AudioSystem::Current()) {
        clip.id_ = id;
        clip.systemSerial_ = system->serial();
    }
    return clip;
}

ClipId AudioClip::id() const {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return {};
    // The cached id is reused only while the same system is current and still knows the clip.
    // After a change of system the serials differ and the name is looked up again; a clip without
    // a name then yields an empty id.
    if (systemSerial_ == system->serial() && system->server().IsValidClip(id_)) return id_;
    if (name_.empty()) return {};
    id_ = system->clips().Find(name_);
    // The serial is recorded even if the lookup failed, but the invalid id fails the check above,
    // so the next call searches again and can find a clip registered later.
    systemSerial_ = system->serial();
    return system->server().IsValidClip(id_) ? id_ : ClipId{};
}

double AudioClip::length() const {
    const ClipId clip = id();
    // A non-null id implies a current system, because id() returns an empty one otherwise; that
    // makes the dereference valid.
    return clip.IsNull() ? 0.0 : AudioSystem::Current()->server().GetClipLength(clip);
}

nlohmann::json FieldCodec<AudioClip>::Save(const AudioClip& clip, SaveContext&) {
    // Only the name is saved, so a clip made from an id without a name is written as null.
    if (clip.name().empty()) return nullptr;
    return clip.name();
}

void FieldCodec<AudioClip>::Load(AudioClip& clip, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        clip = AudioClip();
        return;
    }
    // Null is the way to store no clip; an empty string is an error. Both error paths leave the
    // clip as it was.
    if (!j.is_string() || j.get<std::string>().empty()) {
        ctx.Error("expected an audio clip name or null");
        return;
    }
    const std::string name = j.get<std::string>();
    AudioSystem* system = AudioSystem::Current();
    // A running system accepts whatever name its clip table holds; without one, only stock names
    // pass.
    const bool known = system ? !system->clips().Find(name).IsNull() : IsStockClipName(name);
    if (!known) {
        ctx.Error("unknown audio clip '" + name + "'");
        return;
    }
    clip = AudioClip::Named(name);
}

}  // namespace engine
