// InstanceBatcher: a frame has tens of groups and thousands of instances, mostly arriving in runs of
// one material (a column's balls), so a linear search that starts at the last hit beats hashing;
// placement is a counting sort, keeping submission order inside each group.
#include "engine/render/InstanceBatcher.h"

namespace engine {

void InstanceBatcher::Clear() {
    pending_.clear();
    batches_.clear();
    data_.clear();
    lastBatch_ = 0;
}

void InstanceBatcher::Add(MeshId mesh, const Material* material, const glm::mat4& world, glm::vec4 tint) {
    if (!material || !mesh.IsValid()) return;
    auto matches = [&](const InstanceBatch& b) { return b.mesh == mesh && b.material == material; };
    uint32_t found = UINT32_MAX;
    if (lastBatch_ < batches_.size() && matches(batches_[lastBatch_])) {
        found = lastBatch_;
    } else {
        for (uint32_t i = 0; i < batches_.size(); ++i)
            if (matches(batches_[i])) {
                found = i;
                break;
            }
    }
    if (found == UINT32_MAX) {
        InstanceBatch batch;
        batch.mesh = mesh;
        batch.material = material;
        batch.transparent = material->IsTransparent();
        found = static_cast<uint32_t>(batches_.size());
        batches_.push_back(batch);
    }
    lastBatch_ = found;
    ++batches_[found].count;
    pending_.push_back({found, {world, tint}});
}

void InstanceBatcher::Finish() {
    // Opaque groups first, blended ones after, each kind in first-seen order.
    std::vector<InstanceBatch> ordered;
    ordered.reserve(batches_.size());
    std::vector<uint32_t> remap(batches_.size());
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i = 0; i < batches_.size(); ++i)
            if (batches_[i].transparent == (pass == 1)) {
                remap[i] = static_cast<uint32_t>(ordered.size());
                ordered.push_back(batches_[i]);
            }
    uint32_t offset = 0;
    for (InstanceBatch& b : ordered) {
        b.first = offset;
        offset += b.count;
    }
    data_.resize(pending_.size());
    std::vector<uint32_t> cursor(ordered.size());
    for (size_t i = 0; i < ordered.size(); ++i)
        cursor[i] = ordered[i].first;
    for (const Pending& p : pending_)
        data_[cursor[remap[p.batch]]++] = p.data;
    batches_ = std::move(ordered);
    lastBatch_ = 0;
}

}  // namespace engine
