// ColumnTrail: where a column's head has been, newest point first, with the distance of each point
// from the next newer one, and the offset lookup that turns a distance behind the head into a point.
// A ring buffer, because the trail gains a point at the front and loses one at the back every frame
// and a vector would shift a thousand points each time. The lookup keeps a cursor that the column
// resets once per frame, so placing a whole column walks the trail once. Depends on GLM.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace drapa {

class ColumnTrail {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Point k, 0 the newest; k must be below size().
    const glm::vec3& Position(size_t k) const { return positions_[Slot(k)]; }
    // Element k of the magnitudes: 0 for k = 0, else the distance from point k-1 to point k.
    float Magnitude(size_t k) const { return k == 0 ? 0.0f : magnitudes_[Slot(k)]; }

    // Puts p in front; the old front's magnitude becomes its distance to p.
    void PushFront(const glm::vec3& p, float distanceToOldFront);
    void PopBack();
    void Clear() { count_ = 0; }
    // Seeds from lists in the column's own form (newest first, magnitudes[0] ignored).
    void Assign(const std::vector<glm::vec3>& positions, const std::vector<float>& magnitudes);
    std::vector<glm::vec3> Positions() const;
    std::vector<float> MagnitudePositions() const;

    // Cursor of the offset lookup: cumulative offset of point CachedIndex-1.
    float CachedOffset = 0.0f;
    int CachedIndex = 1;
    void ResetCursor() {
        CachedOffset = 0.0f;
        CachedIndex = 1;
    }
    // A floating index f >= 1 names the point at (f - floor f) from point floor(f)-1 to point floor(f);
    // 0 names the column's own position. Offsets beyond the end give 99 % along the last segment;
    // offsets in front of the cursor give 0.
    float GetFloatingIndexForOffset(float target);
    // False (out untouched) for an index below 1: the caller uses the column's position.
    bool GetPositionForFloatingIndex(float f, glm::vec3& out) const;

private:
    size_t Slot(size_t k) const { return (head_ + k) & mask_; }
    void Grow();

    std::vector<glm::vec3> positions_;
    std::vector<float> magnitudes_;
    size_t head_ = 0;
    size_t count_ = 0;
    size_t mask_ = 0;
};

}  // namespace drapa
