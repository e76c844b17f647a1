// RenderFrame: what the caller hands the render server each frame: camera, light, fog, shadow
// settings, instances, particles, trails and world-space labels. Plain data; depends on GLM,
// RenderId and Font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/render/RenderId.h"

namespace engine {

struct CameraSettings {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;  // false keeps what is there (a sky mesh covers the screen anyway)
};

struct FogSettings {
    glm::vec3 color{0.8f, 0.9f, 1.0f};
    float start = 0.0f;
    float end = 0.0f;  // end <= start turns fog off
};

struct LightSettings {
    glm::vec3 direction{-0.3f, -1.0f, 0.4f};  // the way the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f};
};

struct ShadowSettings {
    bool enabled = true;
    float groundY = 0.0f;      // the blobs lie on this plane
    float strength = 0.45f;    // darkness right under a caster
    float fadeHeight = 3.0f;   // blobs fade out as the caster rises this far above the ground
};

struct FrameSettings {
    CameraSettings camera;
    FogSettings fog;
    LightSettings light;
    ShadowSettings shadow;
    float frameSeconds = 0.0f;  // shown by the debug overlay; the main loop owns time
};

struct InstanceDesc {
    MeshId mesh;
    MaterialId material;
    glm::mat4 world{1.0f};
    bool castsShadow = false;
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f;  // world-space edge length
    glm::vec4 color{1.0f};
};

struct GradientKey {
    float time = 0.0f;  // 0 at the trail's head, 1 at its tail
    glm::vec4 color{1.0f};
};

struct TrailPoint {
    glm::vec3 position{0.0f};
    float width = 0.2f;
};

struct Trail {
    std::vector<TrailPoint> points;  // head first
    std::vector<GradientKey> gradient;  // sorted by time; empty means white
};

glm::vec4 EvaluateGradient(const std::vector<GradientKey>& gradient, float time);

struct WorldLabel {
    std::string text;
    glm::vec3 position{0.0f};  // centre of the text
    float size = 1.0f;         // world height of one em
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f};  // alpha 0: no outline
    std::shared_ptr<const Font> font;  // null: the server's default font
};

}  // namespace engine
