// TriggerSweep: the broadphase of trigger contacts. Colliders are kept in one list per layer and per kind
// (trigger or solid), each sorted by the low end of its box along Z, the axis the road and everything on
// it streams along. Only layer pairs the matrix lets interact are swept, and solid-against-solid is never
// swept (Bullet owns those), so the formation's balls never meet each other here. Between steps the
// lists keep their order and are re-sorted by insertion, which is linear while things move coherently.
// Depends on PhysicsLayers only.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/PhysicsLayers.h"

namespace engine::detail {

struct SweepBox {
    float minX, minY, minZ;
    float maxX, maxY, maxZ;
};

// Hot data of one collider in a sweep list: its box, the shape slot and its body slot + 1 (0: none).
struct SweepProxy {
    SweepBox box;
    std::uint32_t shape;
    std::uint32_t body;
};

class TriggerSweep {
public:
    // Membership changed (collider created, destroyed, enabled, disabled, re-layered, made a trigger or
    // solid): the lists are refilled by the next Update.
    void Invalidate() { membershipValid_ = false; }
    bool IsMembershipValid() const { return membershipValid_; }

    // Refill: the caller adds every enabled collider once, then calls FinishRebuild.
    void BeginRebuild();
    void Add(int layer, bool isTrigger, std::uint32_t shape, std::uint32_t body);
    void FinishRebuild();

    // Refresh every box through `refresh(shape, box, mustCompute)`, then restore the order. A box may be
    // left as it was unless `mustCompute` (the lists were just refilled and hold no boxes yet).
    template <typename Refresh>
    void RefreshBoxes(Refresh&& refresh) {
        for (std::uint32_t layer : occupied_) {
            for (SweepList* list : {&triggers_[layer], &solids_[layer]}) {
                float extent = 0.0f;
                for (SweepProxy& p : list->proxies) {
                    refresh(p.shape, p.box, freshlyFilled_);
                    const float length = p.box.maxZ - p.box.minZ;
                    if (!(length <= extent)) extent = length > extent ? length : kNotFinite;
                }
                list->maxExtentZ = extent;
                if (freshlyFilled_) {
                    FullSort(list->proxies);
                } else {
                    InsertionSort(list->proxies);
                }
            }
        }
        freshlyFilled_ = false;
    }

    // Calls onPair(shapeA, shapeB) for every pair whose boxes overlap, at least one a trigger, on layers
    // that interact, not on the same body. Each pair once.
    template <typename OnPair>
    void FindPairs(const PhysicsLayers& layers, OnPair&& onPair) const;

private:
    // A list sorted by minZ, and the longest of its boxes along Z (as rounded in float): a box reaching
    // a point starts at most about that far before it. Infinite when a box is not finite: such a list
    // is never searched.
    struct SweepList {
        std::vector<SweepProxy> proxies;
        float maxExtentZ = 0.0f;
    };
    static constexpr float kNotFinite = std::numeric_limits<float>::infinity();

    static void InsertionSort(std::vector<SweepProxy>& list);
    static void FullSort(std::vector<SweepProxy>& list);
    static bool OverlapXY(const SweepBox& a, const SweepBox& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    }
    static bool SameBody(const SweepProxy& a, const SweepProxy& b) { return a.body != 0 && a.body == b.body; }

    // The pairs the two-list sweep reports: along Z, one box starts inside the other (a tie goes to
    // the first list's box).
    static bool SweptAlongZ(const SweepBox& a, const SweepBox& b) {
        return a.minZ <= b.minZ ? b.minZ <= a.maxZ : a.minZ <= b.maxZ;
    }

    template <typename OnPair>
    static void SweepOne(const std::vector<SweepProxy>& list, OnPair& onPair);
    template <typename OnPair>
    static void SweepTwo(const SweepList& a, const SweepList& b, OnPair& onPair);
    // A few boxes against many (a gate against the formation's balls): each of the few looks up the
    // window of the many it can reach instead of walking all of them. The same pairs as SweepTwo.
    template <typename OnPair>
    static void SearchFew(const std::vector<SweepProxy>& few, const SweepList& many, bool fewIsFirst,
                          OnPair& onPair);

    std::array<SweepList, PhysicsLayers::kLayerCount> triggers_;
    std::array<SweepList, PhysicsLayers::kLayerCount> solids_;
    std::vector<std::uint32_t> occupied_;  // layers with any collider, ascending
    bool membershipValid_ = false;
    bool freshlyFilled_ = false;  // order is arbitrary until the first refresh sorts it
};

template <typename OnPair>
void TriggerSweep::SweepOne(const std::vector<SweepProxy>& list, OnPair& onPair) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SweepProxy& a = list[i];
        for (std::size_t j = i + 1; j < n && list[j].box.minZ <= a.box.maxZ; ++j) {
            const SweepProxy& b = list[j];
            if (OverlapXY(a.box, b.box) && !SameBody(a, b)) onPair(a.shape, b.shape);
        }
    }
}

// Two sorted lists: a pair overlapping along Z is found from the element whose box starts first (ties
// go to the first pass), so no pair is reported twice. Which pairs come out, not their order, is what
// counts: the server sorts them.
template <typename OnPair>
void TriggerSweep::SweepTwo(const SweepList& listA, const SweepList& listB, OnPair& onPair) {
    const std::vector<SweepProxy>& a = listA.proxies;
    const std::vector<SweepProxy>& b = listB.proxies;
    if (a.empty() || b.empty()) return;
    // Two binary searches and a short window per element of the few beat two walks of the many.
    constexpr std::size_t kFewRatio = 4;
    if (std::isfinite(listA.maxExtentZ) && std::isfinite(listB.maxExtentZ)) {
        if (a.size() * kFewRatio <= b.size()) return SearchFew(a, listB, true, onPair);
        if (b.size() * kFewRatio <= a.size()) return SearchFew(b, listA, false, onPair);
    }
    std::size_t start = 0;
    for (const SweepProxy& pa : a) {
        while (start < b.size() && b[start].box.minZ < pa.box.minZ)
            ++start;
        if (start == b.size()) break;  // every b starts before this a and the ones after it
        for (std::size_t j = start; j < b.size() && b[j].box.minZ <= pa.box.maxZ; ++j) {
            if (OverlapXY(pa.box, b[j].box) && !SameBody(pa, b[j])) onPair(pa.shape, b[j].shape);
        }
    }
    start = 0;
    for (const SweepProxy& pb : b) {
        while (start < a.size() && a[start].box.minZ <= pb.box.minZ)
            ++start;
        if (start == a.size()) break;
        for (std::size_t i = start; i < a.size() && a[i].box.minZ <= pb.box.maxZ; ++i) {
            if (OverlapXY(a[i].box, pb.box) && !SameBody(a[i], pb)) onPair(a[i].shape, pb.shape);
        }
    }
}

template <typename OnPair>
void TriggerSweep::SearchFew(const std::vector<SweepProxy>& few, const SweepList& many, bool fewIsFirst,
                             OnPair& onPair) {
    const std::vector<SweepProxy>& list = many.proxies;
    // The slack covers the extent's rounding in float and the difference's below in double.
    const double reach = double(many.maxExtentZ) * (1.0 + 0x1p-20);
    for (const SweepProxy& f : few) {
        // A box of the many pairs with f only if it starts no later than f's far end, and no earlier
        // than the many's longest box before f's near end. The window is only a bound: each box in it
        // is tested as the sweep tests it.
        const float last = std::max(f.box.minZ, f.box.maxZ);
        const double first = double(f.box.minZ) - reach - (std::abs(double(f.box.minZ)) + reach) * 0x1p-48;
        const auto lo = std::lower_bound(list.begin(), list.end(), first,
                                         [](const SweepProxy& p, double z) { return double(p.box.minZ) < z; });
        for (auto it = lo; it != list.end() && it->box.minZ <= last; ++it) {
            const SweepProxy& a = fewIsFirst ? f : *it;
            const SweepProxy& b = fewIsFirst ? *it : f;
            if (SweptAlongZ(a.box, b.box) && OverlapXY(a.box, b.box) && !SameBody(a, b)) onPair(a.shape, b.shape);
        }
    }
}

template <typename OnPair>
void TriggerSweep::FindPairs(const PhysicsLayers& layers, OnPair&& onPair) const {
    for (std::size_t i = 0; i < occupied_.size(); ++i) {
        const std::uint32_t la = occupied_[i];
        const LayerBits interacts = layers.GetCollisionMask(static_cast<int>(la));
        if ((interacts >> la) & 1u) {
            SweepOne(triggers_[la].proxies, onPair);
            SweepTwo(triggers_[la], solids_[la], onPair);
        }
        for (std::size_t k = i + 1; k < occupied_.size(); ++k) {
            const std::uint32_t lb = occupied_[k];
            if (!((interacts >> lb) & 1u)) continue;
            SweepTwo(triggers_[la], triggers_[lb], onPair);
            SweepTwo(triggers_[la], solids_[lb], onPair);
            SweepTwo(solids_[la], triggers_[lb], onPair);
        }
    }
}

}  // namespace engine::detail
