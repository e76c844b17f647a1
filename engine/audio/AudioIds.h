// AudioIds: opaque handles to clips and voices held by an AudioServer. A generation counter makes a
// handle to a released slot read as invalid instead of reaching whatever reused the slot.
// Depends on nothing.
#pragma once

#include <cstdint>

namespace engine {

struct ClipId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot, so a default id is always invalid

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const ClipId&, const ClipId&) = default;
};

struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

}  // namespace engine
