// PhysicsIds: opaque handles to bodies and shapes of the physics server. An id is a slot index plus the
// slot's generation, so an id kept after its object was destroyed reads as stale instead of aliasing the
// next object put in that slot. Depends on nothing.
#pragma once

#include <cstdint>

namespace engine {

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object, so a default id is always empty

    bool IsNull() const { return generation == 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

struct ShapeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    friend bool operator==(ShapeId, ShapeId) = default;
};

}  // namespace engine
