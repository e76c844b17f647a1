// AudioClip: what components and content hold for a sound: the clip's registered name plus its id
// in the current AudioSystem, resolved again by name when the system changes (a clip named in a
// prefab loaded before audio started still plays). Content files write the name ("coin").
// Depends on AudioIds and the field codecs of the object model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioIds.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    // The clip registered under `name`; reads as invalid while no audio system knows that name.
    static AudioClip Named(std::string name);
    // A clip of the current system that may have no name (loaded from a file at run time).
    static AudioClip FromId(ClipId id, std::string name = {});

    const std::string& name() const { return name_; }
    // The id in the current system; null when there is none or it does not hold the clip.
    ClipId id() const;
    bool IsValid() const { return !id().IsNull(); }
    explicit operator bool() const { return IsValid(); }
    // Seconds at pitch 1; 0 for an invalid clip.
    double length() const;

    friend bool operator==(const AudioClip& a, const AudioClip& b) {
        return a.name_ == b.name_ && (!a.name_.empty() || a.id() == b.id());
    }

private:
    std::string name_;
    mutable ClipId id_;
    mutable std::uint64_t systemSerial_ = 0;  // which AudioSystem id_ belongs to
};

// A clip field is its name, or null for none. A name unknown to the running audio system (or,
// before one exists, to the stock sound set) is a content error.
template <>
struct FieldCodec<AudioClip> {
    static nlohmann::json Save(const AudioClip& clip, SaveContext&);
    static void Load(AudioClip& clip, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const AudioClip& s, AudioClip& d, CopyContext&) { d = s; }
};

}  // namespace engine
