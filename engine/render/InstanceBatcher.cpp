// InstanceBatcher: a frame has tens of groups and thousands of instances, mostly arriving in runs of
// one material (a column's balls), so a linear search that starts at the last hit beats hashing;
// placement is a counting sort, keeping submission order inside each group. The view order sorts
// indices by a float key, once per frame: a couple of thousand keys cost tens of microseconds, far
// less than the shading they save.
#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void InstanceBatcher::Clear() {
    pending_.clear();
    batches_.clear();
    data_.clear();
    lastBatch_ = 0;
}

void InstanceBatcher::SetViewOrder(const glm::vec3& eye, const glm::vec3& forward) {
    const float length = glm::length(forward);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        viewOrder_ = false;
        return;
    }
    eye_ = eye;
    forward_ = forward / length;
    viewOrder_ = true;
}

void InstanceBatcher::ClearViewOrder() {
    viewOrder_ = false;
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
    // Group keys: the nearest instance of an opaque group, the farthest of a blended one, negated
    // so that one ascending sort serves both.
    std::vector<float> groupKey(batches_.size(), std::numeric_limits<float>::infinity());
    if (viewOrder_) {
        depth_.resize(pending_.size());
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Pending& p = pending_[i];
            const float d = glm::dot(glm::vec3(p.data.world[3]) - eye_, forward_);
            const bool blended = batches_[p.batch].transparent;
            // NaN positions sort last instead of breaking the strict weak order.
            const float key = std::isnan(d) ? std::numeric_limits<float>::max() : (blended ? -d : d);
            depth_[i] = key;
            groupKey[p.batch] = std::min(groupKey[p.batch], key);
        }
    }
    // Opaque groups first, blended ones after; each kind by its key, ties in first-seen order.
    std::vector<uint32_t> groupOrder(batches_.size());
    for (uint32_t i = 0; i < groupOrder.size(); ++i)
        groupOrder[i] = i;
    std::stable_sort(groupOrder.begin(), groupOrder.end(), [&](uint32_t a, uint32_t b) {
        if (batches_[a].transparent != batches_[b].transparent) return !batches_[a].transparent;
        return viewOrder_ && groupKey[a] < groupKey[b];
    });
    std::vector<InstanceBatch> ordered;
    ordered.reserve(batches_.size());
    std::vector<uint32_t> remap(batches_.size());
    for (uint32_t i : groupOrder) {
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
    if (viewOrder_) {
        order_.resize(pending_.size());
        for (uint32_t i = 0; i < order_.size(); ++i)
            order_[i] = i;
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            const uint32_t ga = remap[pending_[a].batch], gb = remap[pending_[b].batch];
            if (ga != gb) return ga < gb;
            if (depth_[a] != depth_[b]) return depth_[a] < depth_[b];
            return a < b;
        });
        for (uint32_t i : order_)
            data_[cursor[remap[pending_[i].batch]]++] = pending_[i].data;
    } else {
        for (const Pending& p : pending_)
            data_[cursor[remap[p.batch]]++] = p.data;
    }
    batches_ = std::move(ordered);
    lastBatch_ = 0;
}

}  // namespace engine
