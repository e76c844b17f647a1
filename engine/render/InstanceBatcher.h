// InstanceBatcher: groups a frame's mesh instances by mesh and material so the GL server issues one
// instanced draw per group however many balls share a material; opaque groups come first, blended
// ones after. Given the eye, opaque groups and their instances go near to far (hidden pixels then
// fail the depth test before they are shaded, which is most of a software rasteriser's frame and
// saves bandwidth on a phone) and blended ones far to near (so they composite correctly). CPU only,
// so the grouping is tested headless. Depends on RenderFrame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderId.h"

namespace engine {

// Uploaded as is: four matrix columns and a tint per instance (80 bytes).
struct InstanceData {
    glm::mat4 world{1.0f};
    glm::vec4 tint{1.0f};
};

struct InstanceBatch {
    MeshId mesh;
    const Material* material = nullptr;
    uint32_t first = 0;  // into GetData()
    uint32_t count = 0;
    bool transparent = false;
};

class InstanceBatcher {
public:
    // Clears the instances; the view order stays until changed.
    void Clear();
    // Orders by distance along `forward` from `eye`; without it groups keep first-seen order and
    // instances their submission order.
    void SetViewOrder(const glm::vec3& eye, const glm::vec3& forward);
    void ClearViewOrder();
    // A null material or an invalid mesh is ignored.
    void Add(MeshId mesh, const Material* material, const glm::mat4& world, glm::vec4 tint = glm::vec4(1.0f));
    // Packs the instances group by group; call once after the last Add.
    void Finish();

    const std::vector<InstanceBatch>& GetBatches() const { return batches_; }
    const std::vector<InstanceData>& GetData() const { return data_; }
    size_t GetInstanceCount() const { return pending_.size(); }

private:
    struct Pending {
        uint32_t batch;
        InstanceData data;
    };
    std::vector<Pending> pending_;
    std::vector<InstanceBatch> batches_;
    std::vector<InstanceData> data_;
    uint32_t lastBatch_ = 0;
    glm::vec3 eye_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    bool viewOrder_ = false;
    std::vector<float> depth_;
    std::vector<uint32_t> order_;
};

}  // namespace engine
