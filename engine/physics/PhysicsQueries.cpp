// PhysicsQueries: ray casts, sphere casts and sphere overlaps. Triggers live outside Bullet's world, so
// the queries walk the colliders themselves: a box test first, then Bullet's single-shape ray and
// convex casts for the exact answer. Depends on Bullet, GLM and engine/core/Log.h.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/detail/ServerState.h"
#include "engine/physics/detail/ShapeFactory.h"

namespace engine {

using detail::ShapeRecord;
using detail::ToBt;
using detail::ToGlm;

namespace {

// "Infinitely far" from a script still has to be a finite segment for Bullet.
constexpr float kMaxQueryDistance = 100000.0f;
// A ray is a sphere this small when asking whether it starts inside a collider.
constexpr float kPointRadius = 0.0001f;

// Axis-aligned box in world space; BoxesOverlap relies on lo not exceeding hi on any axis, which
// SegmentBox ensures for a non-negative radius.
struct QueryBox {
    btVector3 lo, hi;
};

// Boxes that merely touch count as overlapping, so the coarse test does not drop a collider that
// the exact test might still accept.
bool BoxesOverlap(const QueryBox& a, const btVector3& lo, const btVector3& hi) {
    return a.lo.x() <= hi.x() && lo.x() <= a.hi.x() && a.lo.y() <= hi.y() && lo.y() <= a.hi.y() &&
           a.lo.z() <= hi.z() && lo.z() <= a.hi.z();
}

// From (0,0,0) to (10,0,-2) with radius 1 gives lo (-1,-1,-3) and hi (11,1,1). With both ends
// equal it is the box around one sphere, which is how OverlapSphere uses it.
QueryBox SegmentBox(const btVector3& from, const btVector3& to, float radius) {
    const btVector3 r(radius, radius, radius);
    btVector3 lo = from;
    btVector3 hi = from;
    lo.setMin(to);
    hi.setMax(to);
    return QueryBox{lo - r, hi + r};
}

// Checks the arguments every cast shares; false (logged) when the cast can hit nothing.
bool PrepareCast(glm::vec3 origin, glm::vec3 direction, float& maxDistance, glm::vec3& unit,
                 const char* what) {
    const float length = glm::length(direction);
    if (!std::isfinite(length) || length < 1e-9f || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z)) {
        Log::Warning(std::string("Physics: ") + what + " with a zero or non-finite direction hits nothing");
        return false;
    }
    // Infinity is neither NaN nor negative, so it passes here and is cut to kMaxQueryDistance
    // below.
    if (std::isnan(maxDistance) || maxDistance < 0.0f) {
        Log::Warning(std::string("Physics: ") + what + " with distance " + std::to_string(maxDistance) +
                     " hits nothing");
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    // Written only on success. Dividing by the length keeps the caller's scale out of the range:
    // direction (0,0,5) with distance 10 still ends 10 units away.
    unit = direction / length;
    return true;
}

}  // namespace

namespace {

// Every enabled collider the filter admits whose box meets `box`, with its world pose and box, in slot
// order. A mask that leaves most shapes out (the balls' layer, say) walks only its layers' lists.
template <typename Visit>
void ConsiderCandidate(PhysicsServer::Impl& impl, const QueryFilter& filter, const QueryBox& box,
                       std::uint32_t i, Visit& visit) {
    const ShapeRecord& shape = impl.shapes.At(i);
    if (!shape.enabled || ((filter.layerMask >> shape.layer) & 1u) == 0) return;
    if (shape.isTrigger && !filter.includeTriggers) return;
    const btTransform pose = impl.ShapeWorldTransform(shape);
    btVector3 lo, hi;
    shape.shape->getAabb(pose, lo, hi);
    if (!BoxesOverlap(box, lo, hi)) return;
    visit(i, shape, pose, lo, hi);
}

// How many live shapes the filter's layers hold.
std::size_t AdmittedShapeCount(const PhysicsServer::Impl& impl, const QueryFilter& filter) {
    std::size_t admitted = 0;
    for (std::size_t layer = 0; layer < impl.layerShapes.size(); ++layer)
        if ((filter.layerMask >> layer) & 1u) admitted += impl.layerShapes[layer].size();
    return admitted;
}

template <typename Visit>
void ForEachCandidate(PhysicsServer::Impl& impl, const QueryFilter& filter, const QueryBox& box,
                      Visit&& visit) {
    auto consider = [&](std::uint32_t i) { ConsiderCandidate(impl, filter, box, i, visit); };
    const std::size_t admitted = AdmittedShapeCount(impl, filter);
    if (admitted * 2 < impl.shapes.Capacity()) {
        // The server's buffer, taken for the walk: a nested walk would find it empty and make its own.
        std::vector<std::uint32_t> slots = std::move(impl.querySlots);
        slots.clear();
        slots.reserve(admitted);
        for (std::size_t layer = 0; layer < impl.layerShapes.size(); ++layer)
            if ((filter.layerMask >> layer) & 1u)
                slots.insert(slots.end(), impl.layerShapes[layer].begin(), impl.layerShapes[layer].end());
        std::sort(slots.begin(), slots.end());
        // A visit may not create or destroy shapes (queries are const), so the copy stays true.
        for (std::uint32_t i : slots)
            consider(i);
        impl.querySlots = std::move(slots);
        return;
    }
    for (std::uint32_t i = 0; i < impl.shapes.Capacity(); ++i)
        if (impl.shapes.IsLive(i)) consider(i);
}

// The same candidates in no particular order, for a caller that orders them itself: a mask that leaves
// any layer out walks only the admitted layers' lists.
template <typename Visit>
void ForEachCandidateUnordered(PhysicsServer::Impl& impl, const QueryFilter& filter, const QueryBox& box,
                               Visit&& visit) {
    const std::size_t admitted = AdmittedShapeCount(impl, filter);
    if (admitted < impl.shapes.Capacity()) {
        for (std::size_t layer = 0; layer < impl.layerShapes.size(); ++layer) {
            if (((filter.layerMask >> layer) & 1u) == 0) continue;
            for (std::uint32_t i : impl.layerShapes[layer])
                ConsiderCandidate(impl, filter, box, i, visit);
        }
        return;
    }
    for (std::uint32_t i = 0; i < impl.shapes.Capacity(); ++i)
        if (impl.shapes.IsLive(i)) ConsiderCandidate(impl, filter, box, i, visit);
}

// Fills in the identity half of a hit; distance, point and normal stay zero until the caller sets
// them. Both keys come from the shape record, so a collider without a body still reports its
// bodyUserKey.
ShapeHit MakeHit(const PhysicsServer::Impl& impl, std::uint32_t index, const ShapeRecord& shape) {
    ShapeHit hit;
    hit.shape = impl.ShapeIdOf(index);
    hit.body = shape.body;
    hit.userKey = shape.userKey;
    hit.bodyUserKey = shape.bodyUserKey;
    return hit;
}

}  // namespace

std::optional<ShapeHit> PhysicsServer::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                               QueryFilter filter) const {
    glm::vec3 unit;
    if (!PrepareCast(origin, direction, maxDistance, unit, "Raycast")) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * maxDistance);
    const btTransform fromT(btQuaternion::getIdentity(), from);
    const btTransform toT(btQuaternion::getIdentity(), to);
    const btSphereShape point(kPointRadius);
    const detail::OverlapProbe originProbe{nullptr, &point, fromT};
    ShapeGeometry pointGeometry = ShapeGeometry::Sphere(kPointRadius);

    std::optional<ShapeHit> best;
    Impl& impl = *impl_;
    ForEachCandidate(impl, filter, SegmentBox(from, to, 0.0f),
                     [&](std::uint32_t index, const ShapeRecord& shape, const btTransform& pose,
                         const btVector3&, const btVector3&) {
                         // A ray that starts inside a collider does not hit it.
                         detail::OverlapProbe probe = originProbe;
                         probe.geometry = &pointGeometry;
                         if (detail::ShapesOverlap(probe, impl.ProbeOf(shape, pose))) return;
                         btCollisionWorld::ClosestRayResultCallback result(from, to);
                         impl.queryObject.setWorldTransform(pose);
                         impl.queryObject.setCollisionShape(shape.shape.get());
                         btCollisionWorld::rayTestSingle(fromT, toT, &impl.queryObject, shape.shape.get(),
                                                         pose, result);
                         if (!result.hasHit()) return;
                         const float distance = result.m_closestHitFraction * maxDistance;
                         if (best && best->distance <= distance) return;
                         ShapeHit hit = MakeHit(impl, index, shape);
                         hit.distance = distance;
                         hit.point = ToGlm(result.m_hitPointWorld);
                         hit.normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
                         best = hit;
                     });
    return best;
}

namespace {

// One sphere sweep from `from` to `to`.
struct SphereSweep {
    SphereSweep(glm::vec3 origin, glm::vec3 unit, float maxDistance, float radius)
        : unit(unit),
          maxDistance(maxDistance),
          radius(radius),
          from(ToBt(origin)),
          to(ToBt(origin + unit * maxDistance)) {}

    glm::vec3 unit;
    float maxDistance;
    float radius;
    btVector3 from, to;
};

// What Bullet needs to sweep the sphere, built once per cast and only if some collider is in reach.
struct SweptSphere {
    explicit SweptSphere(const SphereSweep& sweep)
        : fromT(btQuaternion::getIdentity(), sweep.from),
          toT(btQuaternion::getIdentity(), sweep.to),
          cast(sweep.radius),
          castGeometry(ShapeGeometry::Sphere(sweep.radius)),
          originProbe{&castGeometry, &cast, fromT} {}

    btTransform fromT, toT;
    btSphereShape cast;
    ShapeGeometry castGeometry;
    detail::OverlapProbe originProbe;
};

// Null when `origin` is unusable (logged); else the sweep with the radius made usable.
std::optional<SphereSweep> PrepareSphereSweep(glm::vec3 origin, float radius, glm::vec3 direction,
                                              float maxDistance) {
    glm::vec3 unit;
    if (!PrepareCast(origin, direction, maxDistance, unit, "SphereCast")) return std::nullopt;
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("Physics: SphereCast with radius " + std::to_string(radius) + " hits nothing");
        return std::nullopt;
    }
    return std::optional<SphereSweep>(std::in_place, origin, unit, maxDistance,
                                      std::max(radius, kPointRadius));
}

// The sweep against one collider: false when it misses, or starts inside and those are not reported.
bool SweepAgainst(PhysicsServer::Impl& impl, const SphereSweep& sweep, const SweptSphere& swept,
                  std::uint32_t index, const ShapeRecord& shape, const btTransform& pose,
                  bool reportStartOverlaps, ShapeHit& out) {
    ShapeHit hit = MakeHit(impl, index, shape);
    if (detail::ShapesOverlap(swept.originProbe, impl.ProbeOf(shape, pose))) {
        if (!reportStartOverlaps) return false;
        hit.distance = 0.0f;
        hit.point = glm::vec3(0.0f);
        hit.normal = -sweep.unit;
        out = hit;
        return true;
    }
    btCollisionWorld::ClosestConvexResultCallback result(sweep.from, sweep.to);
    impl.queryObject.setWorldTransform(pose);
    impl.queryObject.setCollisionShape(shape.shape.get());
    btCollisionWorld::objectQuerySingle(&swept.cast, swept.fromT, swept.toT, &impl.queryObject,
                                        shape.shape.get(), pose, result, 0.0f);
    if (!result.hasHit()) return false;
    hit.distance = result.m_closestHitFraction * sweep.maxDistance;
    hit.point = ToGlm(result.m_hitPointWorld);
    const glm::vec3 normal = ToGlm(result.m_hitNormalWorld);
    hit.normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : -sweep.unit;
    out = hit;
    return true;
}

std::vector<ShapeHit> CastSphere(PhysicsServer::Impl& impl, glm::vec3 origin, float radius,
                                 glm::vec3 direction, float maxDistance, const QueryFilter& filter) {
    std::vector<ShapeHit> hits;
    const std::optional<SphereSweep> sweep = PrepareSphereSweep(origin, radius, direction, maxDistance);
    if (!sweep) return hits;
    const SweptSphere swept(*sweep);
    ForEachCandidate(impl, filter, SegmentBox(sweep->from, sweep->to, sweep->radius),
                     [&](std::uint32_t index, const ShapeRecord& shape, const btTransform& pose,
                         const btVector3&, const btVector3&) {
                         ShapeHit hit;
                         if (SweepAgainst(impl, *sweep, swept, index, shape, pose, true, hit))
                             hits.push_back(hit);
                     });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const ShapeHit& a, const ShapeHit& b) { return a.distance < b.distance; });
    return hits;
}

// Bullet reports a convex hit up to a millimetre before the shapes touch, and its boxes already hold
// the margins; this covers that and the rounding of the bound itself, with room to spare.
constexpr float kBoundSlack = 0.05f;

// A distance along the sweep no hit on a collider with box [lo, hi] can come before: where the moving
// sphere's box first meets the collider's box, widened by the slack. Infinite if the line misses it.
float HitDistanceBound(const SphereSweep& sweep, const btVector3& lo, const btVector3& hi) {
    const float grow = sweep.radius + kBoundSlack + 1e-5f * sweep.maxDistance;
    float enter = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = sweep.from[axis];
        const float d = sweep.unit[axis];
        const float low = lo[axis] - grow;
        const float high = hi[axis] + grow;
        if (std::abs(d) < 1e-12f) {
            if (o < low || o > high) return std::numeric_limits<float>::infinity();
            continue;
        }
        const float t = d > 0.0f ? (low - o) / d : (high - o) / d;
        enter = std::max(enter, t);
    }
    return enter;
}

// The nearest hit among `candidates` (each with its bound), without sweeping every one: they are swept
// in the order of their bounds, and the walk stops at the first bound beyond the best hit, which no
// later candidate can beat. Equal distances go to the first candidate in slot order, as in the sorted
// list of every hit.
std::optional<ShapeHit> ClosestAmong(PhysicsServer::Impl& impl, const SphereSweep& sweep,
                                     std::vector<PhysicsServer::Impl::CastCandidate>& candidates) {
    using Candidate = PhysicsServer::Impl::CastCandidate;
    if (candidates.empty()) return std::nullopt;
    const SweptSphere swept(sweep);
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.bound != b.bound ? a.bound < b.bound : a.shape < b.shape;
    });
    std::optional<ShapeHit> best;
    for (const Candidate& c : candidates) {
        if (best && c.bound > best->distance) break;
        ShapeHit hit;
        if (!SweepAgainst(impl, sweep, swept, c.shape, impl.shapes.At(c.shape), c.pose, false, hit)) continue;
        if (!best || hit.distance < best->distance ||
            (hit.distance == best->distance && c.shape < best->shape.index)) {
            best = hit;
        }
    }
    return best;
}

std::optional<ShapeHit> CastSphereClosest(PhysicsServer::Impl& impl, glm::vec3 origin, float radius,
                                          glm::vec3 direction, float maxDistance, const QueryFilter& filter) {
    const std::optional<SphereSweep> sweep = PrepareSphereSweep(origin, radius, direction, maxDistance);
    if (!sweep) return std::nullopt;
    using Candidate = PhysicsServer::Impl::CastCandidate;
    // The server's buffer, taken for the cast: a nested cast would find it empty and make its own.
    std::vector<Candidate> candidates = std::move(impl.castCandidates);
    candidates.clear();
    ForEachCandidateUnordered(
        impl, filter, SegmentBox(sweep->from, sweep->to, sweep->radius),
        [&](std::uint32_t index, const ShapeRecord&, const btTransform& pose, const btVector3& lo,
            const btVector3& hi) {
            candidates.push_back(Candidate{HitDistanceBound(*sweep, lo, hi), index, pose});
        });
    std::optional<ShapeHit> best = ClosestAmong(impl, *sweep, candidates);
    impl.castCandidates = std::move(candidates);
    return best;
}

}  // namespace

std::vector<ShapeHit> PhysicsServer::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, QueryFilter filter) const {
    return CastSphere(*impl_, origin, radius, direction, maxDistance, filter);
}

std::vector<std::optional<ShapeHit>> PhysicsServer::SphereCasts(std::span<const SphereCastFrom> casts,
                                                                glm::vec3 direction, float maxDistance,
                                                                QueryFilter filter) const {
    std::vector<std::optional<ShapeHit>> out(casts.size());
    std::vector<std::optional<SphereSweep>> sweeps;
    std::vector<QueryBox> boxes;
    sweeps.reserve(casts.size());
    boxes.reserve(casts.size());
    // One box around every cast's reach: what it meets is what any one of them could meet.
    std::optional<QueryBox> reach;
    for (const SphereCastFrom& c : casts) {
        sweeps.push_back(PrepareSphereSweep(c.origin, c.radius, direction, maxDistance));
        boxes.push_back(sweeps.back() ? SegmentBox(sweeps.back()->from, sweeps.back()->to, sweeps.back()->radius)
                                      : QueryBox{});
        if (!sweeps.back()) continue;
        const QueryBox& box = boxes.back();
        if (!reach) {
            reach = box;
        } else {
            reach->lo.setMin(box.lo);
            reach->hi.setMax(box.hi);
        }
    }
    if (!reach) return out;
    struct Placed {
        std::uint32_t shape;
        btTransform pose;
        btVector3 lo, hi;
    };
    std::vector<Placed> placed;
    ForEachCandidateUnordered(*impl_, filter, *reach,
                              [&](std::uint32_t index, const ShapeRecord&, const btTransform& pose,
                                  const btVector3& lo, const btVector3& hi) {
                                  placed.push_back(Placed{index, pose, lo, hi});
                              });
    using Candidate = Impl::CastCandidate;
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        if (!sweeps[i]) continue;
        const SphereSweep& sweep = *sweeps[i];
        const QueryBox& box = boxes[i];
        candidates.clear();
        for (const Placed& p : placed)
            if (BoxesOverlap(box, p.lo, p.hi))
                candidates.push_back(Candidate{HitDistanceBound(sweep, p.lo, p.hi), p.shape, p.pose});
        out[i] = ClosestAmong(*impl_, sweep, candidates);
    }
    return out;
}

std::optional<ShapeHit> PhysicsServer::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                  float maxDistance, QueryFilter filter) const {
    return CastSphereClosest(*impl_, origin, radius, direction, maxDistance, filter);
}

std::vector<ShapeId> PhysicsServer::OverlapSphere(glm::vec3 center, float radius, QueryFilter filter) const {
    std::vector<ShapeId> found;
    if (!std::isfinite(radius) || radius < 0.0f || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z)) {
        Log::Warning("Physics: OverlapSphere with a bad centre or radius finds nothing");
        return found;
    }
    const float r = std::max(radius, kPointRadius);
    const btSphereShape sphere(r);
    const ShapeGeometry geometry = ShapeGeometry::Sphere(r);
    const detail::OverlapProbe probe{&geometry, &sphere,
                                     btTransform(btQuaternion::getIdentity(), ToBt(center))};
    const btVector3 c = ToBt(center);
    Impl& impl = *impl_;
    ForEachCandidate(impl, filter, SegmentBox(c, c, r),
                     [&](std::uint32_t index, const ShapeRecord& shape, const btTransform& pose,
                         const btVector3&, const btVector3&) {
                         if (detail::ShapesOverlap(probe, impl.ProbeOf(shape, pose)))
                             found.push_back(impl.ShapeIdOf(index));
                     });
    return found;
}

}  // namespace engine
