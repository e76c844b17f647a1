// BallIcon: a shop tile's icon drawn from the ball itself: the skin's mesh rasterised on the CPU
// (orthographic, a z-buffer, the game's light from the upper left) in the skin's colours, on a
// transparent square. Made once per skin at start-up; no GL context is needed, so the headless
// game and the tests have the same icons. Depends on Mesh, Image, Gradient.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

namespace drapa {

// `ramp` colours the mesh from top (0) to bottom (1); `rotation` is the skin's display rotation
// (Euler degrees); `lit` false draws flat colour as the unlit material does.
std::shared_ptr<const engine::Image> RenderBallIcon(const engine::Mesh& mesh, const engine::Gradient& ramp,
                                                    glm::vec3 rotation, bool lit, int size = 128);

}  // namespace drapa
