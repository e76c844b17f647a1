// MeshRenderer: draws its object's MeshFilter mesh with a material. sharedMaterial is the material
// asset many renderers use (and batch on); material() gives this renderer its own copy on first
// use, as changing one ball's colour must not repaint the others. Depends on the core object model,
// MeshFilter and LiveList.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/LiveList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

class MeshRenderer : public Component, public LiveList<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    bool castShadows = false;  // a blob on the ground under it

    static void Reflect(TypeBuilder<MeshRenderer>& b);

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made from the shared material the first time it is asked for (a
    // white lit material when there is none).
    Material* material();
    bool HasOwnMaterial() const { return ownMaterial_; }

    MeshFilter* GetMeshFilter() const { return filter_.Get(); }

    void OnEnable() override;
    void OnDisable() override { Leave(); }

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownMaterial_ = false;
    Ref<MeshFilter> filter_;
};

}  // namespace engine
