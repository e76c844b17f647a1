// Handle: a slot index plus a generation counter, so a reference to a destroyed object reads as
// absent instead of dangling. Depends on nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot

    bool IsNull() const { return generation == 0; }
    uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    static Handle FromPacked(uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
    friend bool operator==(Handle a, Handle b) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::Handle> {
    size_t operator()(engine::Handle h) const noexcept { return std::hash<uint64_t>()(h.Packed()); }
};
