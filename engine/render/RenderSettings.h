// RenderSettings: scene-wide look the skins set: fog (colour, start, end) and blob shadows. Read by
// the render system each frame. Depends on Color.
#pragma once

#include "engine/core/Color.h"

namespace engine {

struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    static inline float fogStartDistance = 30.0f;
    static inline float fogEndDistance = 150.0f;
    static inline float shadowStrength = 0.45f;
    static inline float shadowGroundY = 0.0f;
    static inline float shadowFadeHeight = 3.0f;
    static inline float shadowSpread = 1.6f;
};

}  // namespace engine
