// Material: a shader kind plus named properties (colours, floats, textures). The game sets
// properties by the names its content uses ("_BaseColor", "_EmissionColor", "_TopColor",
// "_BottomColor", "_MainTex"); the GL server binds each to the shader uniform of the same name.
// Plain data owned by whoever uses it (shared by many renderers or copied per renderer); the server
// reads it while drawing a frame and keeps nothing. Depends on GLM and RenderId.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderId.h"

namespace engine {

enum class MaterialKind {
    Lit,       // lambert + a little specular and rim, ambient, fog
    Unlit,     // flat _BaseColor (times _MainTex), fog
    Gradient,  // _BottomColor at uv.y = 0 to _TopColor at uv.y = 1: sky and road
    Particle,  // camera-facing quads and trail ribbons; "_Additive" > 0.5 blends additively
};

const char* GetMaterialKindName(MaterialKind kind);

class Material {
public:
    explicit Material(MaterialKind kind = MaterialKind::Lit);

    MaterialKind GetKind() const { return kind_; }
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetColor(std::string_view name, glm::vec4 value);
    void SetFloat(std::string_view name, float value);
    void SetTexture(std::string_view name, TextureId texture);

    // Unknown names give the fallback, so a material missing a property still draws.
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    TextureId GetTexture(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    // Blended after the opaque pass: a _BaseColor alpha below one, or "_Transparent" > 0.5.
    bool IsTransparent() const;

    const std::vector<std::pair<std::string, glm::vec4>>& GetColors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& GetFloats() const { return floats_; }
    const std::vector<std::pair<std::string, TextureId>>& GetTextures() const { return textures_; }

private:
    MaterialKind kind_;
    std::string name_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, TextureId>> textures_;
};

}  // namespace engine
