// RoadShadowGround: the ground the blob shadows lie on: a ray cast straight down from a caster
// against the road's layer, so a ball's shadow follows the road up a ramp and leaves it over a pit.
// Depends on engine physics and the render system's ShadowGroundQuery.
#pragma once

#include "engine/render/RenderSystem.h"

namespace drapa {

engine::ShadowGroundQuery MakeRoadShadowGround();

}  // namespace drapa
