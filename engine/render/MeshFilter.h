// MeshFilter: which mesh an object shows. Shared: a thousand balls point at one mesh.
// Depends on the core object model and RenderAssets.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"

namespace engine {

class MeshFilter : public Component {
public:
    static constexpr const char* kTypeName = "MeshFilter";
    std::shared_ptr<const Mesh> sharedMesh;  // by name in prefab files ("Sphere", ...)

    static void Reflect(TypeBuilder<MeshFilter>& b) { b.Field("mesh", &MeshFilter::sharedMesh); }
};

}  // namespace engine
