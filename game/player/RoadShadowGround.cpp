// RoadShadowGround: triggers are skipped (gates and notice zones are not ground); the ray starts at
// the caster's centre, so a ball resting on the road always finds it a radius below.
#include "game/player/RoadShadowGround.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/player/PlayerLayers.h"

namespace drapa {

engine::ShadowGroundQuery MakeRoadShadowGround() {
    return [](const glm::vec3& centre, float reach) -> std::optional<float> {
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
            !(reach > 0.0f))
            return std::nullopt;
        const int layer = PlayerLayers::Environment();
        if (layer < 0 || layer >= 32) return std::nullopt;
        engine::RaycastHit hit;
        const engine::LayerMask road(engine::LayerBits{1} << layer);
        if (!engine::Physics::Raycast(centre, {0.0f, -1.0f, 0.0f}, hit, reach, road,
                                      engine::QueryTriggerInteraction::Ignore))
            return std::nullopt;
        return hit.point.y;
    };
}

}  // namespace drapa
