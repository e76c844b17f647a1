// ColumnTrail: ring buffer of trail points and the offset lookup.
#include "game/player/ColumnTrail.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/common.hpp>

namespace drapa {

// Keeps the trail in two parallel arrays addressed through Slot, whose mask works because the
// capacity starts at 1024 and doubles, staying a power of two. Pushing moves head_ one slot back,
// popping only lowers the count, and growing unrolls the points so that the newest lands in slot
// 0. The lookup sums magnitudes from the cursor into a floating index, which
// GetPositionForFloatingIndex then turns into a point.
void ColumnTrail::Grow() {
    const size_t cap = positions_.empty() ? 1024 : positions_.size() * 2;
    std::vector<glm::vec3> p(cap);
    std::vector<float> m(cap);
    for (size_t k = 0; k < count_; ++k) {
        p[k] = positions_[Slot(k)];
        m[k] = magnitudes_[Slot(k)];
    }
    positions_ = std::move(p);
    magnitudes_ = std::move(m);
    head_ = 0;
    mask_ = cap - 1;
}

void ColumnTrail::PushFront(const glm::vec3& p, float distanceToOldFront) {
    if (count_ == positions_.size()) Grow();
    // Adding the size less one steps back without going below zero: with 1024 slots, head 0
    // becomes 1023.
    head_ = (head_ + positions_.size() - 1) & mask_;
    positions_[head_] = p;
    magnitudes_[head_] = 0.0f;
    ++count_;
    if (count_ > 1) magnitudes_[Slot(1)] = distanceToOldFront;
}

void ColumnTrail::PopBack() {
    if (count_ > 0) --count_;
}

void ColumnTrail::Assign(const std::vector<glm::vec3>& positions, const std::vector<float>& magnitudes) {
    count_ = 0;
    for (size_t k = positions.size(); k-- > 0;) {
        // Building from the oldest point forwards: each push sets the magnitude of the point behind it.
        const float behind = k + 1 < magnitudes.size() ? magnitudes[k + 1] : 0.0f;
        PushFront(positions[k], behind);
    }
}

std::vector<glm::vec3> ColumnTrail::Positions() const {
    std::vector<glm::vec3> out(count_);
    for (size_t k = 0; k < count_; ++k)
        out[k] = Position(k);
    return out;
}

std::vector<float> ColumnTrail::MagnitudePositions() const {
    std::vector<float> out(count_);
    for (size_t k = 0; k < count_; ++k)
        out[k] = Magnitude(k);
    return out;
}

// With magnitudes 0, 2, 3 and a target of 3 the loop stops at i = 3, a = 5, and gives 2 + (3 - 5 +
// 3) / 3 = 2.33.
float ColumnTrail::GetFloatingIndexForOffset(float target) {
    float a = CachedOffset;
    size_t i = size_t(std::max(CachedIndex, 1));
    float item = 0.0f;
    const size_t n = count_;
    while (a <= target && i < n) {
        item = magnitudes_[Slot(i)];
        CachedOffset = a;
        CachedIndex = int(i);
        ++i;
        a += item;
    }
    const size_t k = i - 1;
    // item is still 0 when the target lies in front of the cursor; the test also prevents division
    // by a zero-length last segment.
    if (k < n && k >= 1 && item > FLT_MIN)
        return float(k) + std::clamp((target - a + item) / item, 0.0f, 0.99f);
    return 0.0f;
}

bool ColumnTrail::GetPositionForFloatingIndex(float f, glm::vec3& out) const {
    const float whole = std::trunc(f);
    if (whole < 1.0f || !std::isfinite(f)) return false;
    const size_t j = size_t(whole);
    if (j >= count_) {
        // Never produced by the lookup; an index past the end stays on the oldest point.
        if (count_ == 0) return false;
        out = Position(count_ - 1);
        return true;
    }
    out = glm::mix(Position(j - 1), Position(j), f - whole);
    return true;
}

}  // namespace drapa
