// TriggerSweep: list upkeep of the trigger broadphase (see detail/TriggerSweep.h).
// Depends on the standard library.
#include "engine/physics/detail/TriggerSweep.h"

#include <algorithm>

namespace engine::detail {

// Proxies exist only on layers listed in occupied_, so clearing those empties every list; clear()
// keeps the capacity for the refill.
void TriggerSweep::BeginRebuild() {
    for (std::uint32_t layer : occupied_) {
        triggers_[layer].proxies.clear();
        solids_[layer].proxies.clear();
    }
    occupied_.clear();
}

void TriggerSweep::Add(int layer, bool isTrigger, std::uint32_t shape, std::uint32_t body) {
    if (layer < 0 || layer >= PhysicsLayers::kLayerCount) return;
    const auto index = static_cast<std::uint32_t>(layer);
    // Has to come before the push: only a layer's first proxy finds both lists empty, so the layer
    // is listed once. Listed twice, FindPairs would report its pairs again.
    if (triggers_[index].proxies.empty() && solids_[index].proxies.empty()) occupied_.push_back(index);
    (isTrigger ? triggers_ : solids_)[index].proxies.push_back(SweepProxy{SweepBox{}, shape, body});
}

void TriggerSweep::FinishRebuild() {
    std::sort(occupied_.begin(), occupied_.end());
    membershipValid_ = true;
    // The new proxies hold zeroed boxes, so the next RefreshBoxes must compute each one and sort
    // in full.
    freshlyFilled_ = true;
}

void TriggerSweep::FullSort(std::vector<SweepProxy>& list) {
    std::sort(list.begin(), list.end(),
              [](const SweepProxy& a, const SweepProxy& b) { return a.box.minZ < b.box.minZ; });
}

void TriggerSweep::InsertionSort(std::vector<SweepProxy>& list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i - 1].box.minZ <= list[i].box.minZ) continue;
        SweepProxy moving = list[i];
        std::size_t j = i;
        // With starts 1, 4, 2, the 2 is lifted out, 4 shifts right and 2 lands between; equal
        // starts keep their order.
        while (j > 0 && list[j - 1].box.minZ > moving.box.minZ) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = moving;
    }
}

}  // namespace engine::detail
