// Material: named properties kept in small vectors; a material has a handful, so a linear search
// beats a map and keeps the order stable for uniform upload.
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {
// Stores a material's colours, floats and textures as name-value lists, all searched by this one
// helper. It works on both mutable and const lists because V is deduced, which lets the setters
// and the const getters share it. The constructor seeds the defaults for its kind through the same
// SetColor that callers use, so a later set simply overwrites them.
template <typename V>
auto FindProperty(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

// An existing name is overwritten in place and a new one appended, so names stay unique and keep
// their first-set order.
template <typename V, typename T>
void SetProperty(V& list, std::string_view name, T value) {
    auto it = FindProperty(list, name);
    if (it != list.end())
        it->second = value;
    else
        list.emplace_back(std::string(name), value);
}
}  // namespace

// The names are lower case because ParseKind in the material loader compares lower-cased text with
// them; changing one changes what material files may say.
const char* GetMaterialKindName(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::Lit:
            return "lit";
        case MaterialKind::Unlit:
            return "unlit";
        case MaterialKind::Gradient:
            return "gradient";
        case MaterialKind::Particle:
            return "particle";
    }
    return "unknown";
}

// Seeding also decides what HasColor reports: _BaseColor is present on every new material,
// _EmissionColor only on Lit ones until someone sets it.
Material::Material(MaterialKind kind) : kind_(kind) {
    SetColor("_BaseColor", glm::vec4(1.0f));
    switch (kind) {
        case MaterialKind::Lit:
            SetColor("_EmissionColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            break;
        case MaterialKind::Gradient:
            SetColor("_TopColor", glm::vec4(1.0f));
            SetColor("_BottomColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            break;
        case MaterialKind::Unlit:
        case MaterialKind::Particle:
            break;
    }
}

void Material::SetColor(std::string_view name, glm::vec4 value) {
    SetProperty(colors_, name, value);
}
void Material::SetFloat(std::string_view name, float value) {
    SetProperty(floats_, name, value);
}
void Material::SetTexture(std::string_view name, TextureId texture) {
    SetProperty(textures_, name, texture);
}

glm::vec4 Material::GetColor(std::string_view name, glm::vec4 fallback) const {
    auto it = FindProperty(colors_, name);
    return it != colors_.end() ? it->second : fallback;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = FindProperty(floats_, name);
    return it != floats_.end() ? it->second : fallback;
}

TextureId Material::GetTexture(std::string_view name) const {
    auto it = FindProperty(textures_, name);
    return it != textures_.end() ? it->second : TextureId{};
}

bool Material::HasColor(std::string_view name) const {
    return FindProperty(colors_, name) != colors_.end();
}

// An alpha of 254/255, about 0.996, already counts as blended, while rounding error just below 1
// does not. InstanceBatcher asks once, when it creates a batch, so a change made later in that
// frame does not move the batch.
bool Material::IsTransparent() const {
    return GetColor("_BaseColor").a < 0.999f || GetFloat("_Transparent") > 0.5f;
}

}  // namespace engine
