// RenderFrame: what the caller hands the render server each frame: camera, light, fog, shadow
// settings, mesh instances, particles, trails, sprites, world-space labels and the UI draw list.
// Plain data that lives only for the submit call: materials are referenced by pointer and read
// during that call, never kept. Depends on GLM, RenderId, Material, Font and DrawList2D.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/RenderId.h"

namespace engine {

struct CameraSettings {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};  // world position, for fog distance and label facing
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
    float groundY = 0.0f;     // the blobs lie on this plane, unless an instance names its own ground
    float strength = 0.45f;   // darkness right under a caster
    float fadeHeight = 3.0f;  // blobs fade out as the caster rises this far above the ground
    // Blob radius over the caster's: seen from behind and above, only the part past the caster's
    // outline shows, so the blob must reach well beyond it to read as a contact shadow.
    float spread = 1.6f;
};

struct FrameSettings {
    CameraSettings camera;
    FogSettings fog;
    LightSettings light;
    ShadowSettings shadow;
    float frameSeconds = 0.0f;  // shown by the debug overlay; the main loop owns time
    float workSeconds = 0.0f;   // the previous frame's work, for the overlay (RenderStats)
    int ballCount = 0;          // shown by the debug overlay
};

struct InstanceDesc {
    MeshId mesh;
    const Material* material = nullptr;  // null draws nothing
    glm::mat4 world{1.0f};
    glm::vec4 tint{1.0f};  // multiplies _BaseColor; particles drawn as meshes use it
    bool castsShadow = false;
    // The height of the ground under this instance (the road under a ball, also on a ramp); NaN
    // takes the settings' plane.
    float shadowGroundY = std::numeric_limits<float>::quiet_NaN();
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f;  // world-space edge length
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // radians, around the view axis (billboards) or world Y (meshes)
};

// One particle system's live particles. With a mesh they are drawn as mesh instances of the material
// (the ball-death burst reuses the ball's material); without one as soft camera-facing quads.
struct ParticleBatch {
    const Material* material = nullptr;  // null: plain white particles
    MeshId mesh;
    std::vector<Particle> particles;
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
    std::vector<TrailPoint> points;      // head first
    std::vector<GradientKey> gradient;   // sorted by time; empty means white
    const Material* material = nullptr;  // _BaseColor tints the gradient; "_Additive" > 0.5 adds
};

glm::vec4 EvaluateGradient(const std::vector<GradientKey>& gradient, float time);

struct SpriteDesc {
    TextureId texture;                   // invalid: a plain quad
    const Material* material = nullptr;  // a Gradient material paints _BottomColor to _TopColor
    glm::mat4 world{1.0f};
    glm::vec2 size{1.0f};   // world units
    glm::vec2 pivot{0.5f};  // 0,0 bottom-left .. 1,1 top-right
    glm::vec4 color{1.0f};
    ScreenRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

struct WorldLabel {
    std::string text;
    glm::vec3 position{0.0f};  // centre of the text
    float size = 1.0f;         // world height of one em
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f};      // alpha 0: no outline
    std::shared_ptr<const Font> font;  // null: the server's default font
    // Zero: face the camera. Otherwise the label's own orientation (a label rotated by script).
    glm::vec3 right{0.0f};
    glm::vec3 up{0.0f};
    bool onTop = false;  // drawn after the world without a depth test (the ball counter)
};

struct RenderFrame {
    FrameSettings settings;
    std::vector<InstanceDesc> instances;
    std::vector<ParticleBatch> particles;
    std::vector<Trail> trails;
    std::vector<SpriteDesc> sprites;
    std::vector<WorldLabel> labels;
    DrawList2D ui;  // drawn last, over everything

    void Clear();
};

}  // namespace engine
