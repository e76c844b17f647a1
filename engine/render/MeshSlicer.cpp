// MeshSlicer: triangles are clipped against the plane (interpolating normals and uvs), the cut edges
// are welded by position into outlines, and each outline set is ear-clipped into a cap. Holes are
// joined to their outline by a bridge edge, which keeps ear clipping simple. Depends on Mesh and Log.
#include "engine/render/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// One corner with its attributes gathered from the mesh's parallel arrays, so clipping can move it
// about as a unit. SliceMesh fills in zeros for normals or uvs the mesh lacks.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.position = glm::mix(a.position, b.position, t);
    const glm::vec3 n = glm::mix(a.normal, b.normal, t);
    // Blending shortens a normal, so it is normalised again. Opposite normals cancel halfway, and
    // a mesh without normals has zeros throughout; in both cases there is nothing to normalise and
    // a's normal is taken.
    v.normal = glm::length(n) > 1e-8f ? glm::normalize(n) : a.normal;
    v.uv = glm::mix(a.uv, b.uv, t);
    return v;
}

// Lexicographic order, so an edge shared by two triangles is cut at the bit-identical point.
bool Before(const glm::vec3& a, const glm::vec3& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

using WeldKey = std::array<long long, 3>;

// Builds one half of the result in a mesh it refers to but does not own, so that mesh must outlive
// it. Once the mesh is replaced from outside, `lookup_` no longer matches its vertices and nothing
// more may be added.
class Side {
public:
    explicit Side(Mesh& mesh) : mesh_(mesh) {}
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        // Add changes the vertex arrays but not the indices, so end() remains valid in whatever
        // order the arguments are evaluated.
        mesh_.indices.insert(mesh_.indices.end(), {Add(a), Add(b), Add(c)});
    }
    bool IsEmpty() const { return mesh_.indices.empty(); }

private:
    uint32_t Add(const Vertex& v) {
        // Vertices equal in every attribute are shared, so smooth surfaces stay smooth across the cut.
        const auto key = std::make_tuple(v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                                         v.normal.z, v.uv.x, v.uv.y);
        // The candidate index is the vertex count before the push below. When the key is known
        // already, try_emplace leaves the map alone and returns the earlier index. A cap vertex
        // has its own normal, so where that differs from the surface's the rim stays sharp.
        const auto [it, inserted] = lookup_.try_emplace(key, static_cast<uint32_t>(mesh_.positions.size()));
        if (inserted) {
            mesh_.positions.push_back(v.position);
            mesh_.normals.push_back(v.normal);
            mesh_.uvs.push_back(v.uv);
        }
        return it->second;
    }
    Mesh& mesh_;
    std::map<std::tuple<float, float, float, float, float, float, float, float>, uint32_t> lookup_;
};

// The two lists run in parallel: triangulation works on `flat`, and its indices pick the corners
// from `points`. Reversing or splicing one must do the same to the other.
struct Outline {
    std::vector<glm::vec3> points;  // 3D, on the plane
    std::vector<glm::vec2> flat;    // in the plane's basis
};

// Shoelace sum: positive for an anticlockwise outline, negative for a clockwise one. The square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and gives an area of 1.
double SignedArea(const std::vector<glm::vec2>& p) {
    double area = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& a = p[i];
        const glm::vec2& b = p[(i + 1) % p.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return 0.5 * area;
}

// Counts the edges a ray from q towards +x crosses; an odd number means inside. An empty polygon
// contains nothing.
bool Contains(const std::vector<glm::vec2>& polygon, glm::vec2 q) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2& a = polygon[i];
        const glm::vec2& b = polygon[j];
        // Comparing with > on both ends counts a corner at exactly q's height once rather than
        // twice. It also rules out horizontal edges before the division by b.y - a.y.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // Only a true crossing counts. Segments that merely touch give a zero and pass, which
    // BridgeHole needs, because its bridge starts and ends on corners of the very rings it is
    // tested against.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Splices `hole` (clockwise) into `outer` (anticlockwise) through a bridge both walk twice.
void BridgeHole(Outline& outer, const Outline& hole, const std::vector<Outline>& all) {
    size_t h = 0;
    for (size_t i = 1; i < hole.flat.size(); ++i) {
        // The bridge leaves from the hole's rightmost corner.
        if (hole.flat[i].x > hole.flat[h].x) h = i;
    }
    const glm::vec2 from = hole.flat[h];
    size_t best = outer.flat.size();
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t o = 0; o < outer.flat.size(); ++o) {
        const glm::vec2 to = outer.flat[o];
        const float distance = glm::dot(to - from, to - from);
        // Squared distances are enough for comparing. Skipping corners no nearer than the best so
        // far avoids testing them against all the rings.
        if (distance >= bestDistance) continue;
        bool blocked = false;
        auto check = [&](const std::vector<glm::vec2>& ring) {
            for (size_t i = 0; i < ring.size() && !blocked; ++i) {
                if (SegmentsCross(from, to, ring[i], ring[(i + 1) % ring.size()])) blocked = true;
            }
        };
        // `outer` already holds the bridges of holes joined earlier, so a new bridge avoids those
        // as well.
        check(outer.flat);
        for (const Outline& other : all)
            check(other.flat);
        if (!blocked) {
            best = o;
            bestDistance = distance;
        }
    }
    if (best == outer.flat.size()) best = 0;  // nothing visible: a crossing bridge beats a missing hole
    Outline merged;
    for (size_t i = 0; i <= best; ++i) {
        merged.points.push_back(outer.points[i]);
        merged.flat.push_back(outer.flat[i]);
    }
    // Runs one step past the full circle, so the hole's start corner comes twice; the loop below
    // repeats outer corner `best` likewise. Those two pairs are the ends of the bridge: an outer
    // ring of 4 and a hole of 4 merge into 10 corners. The opposite windings keep the solid on the
    // left all the way round.
    for (size_t k = 0; k <= hole.flat.size(); ++k) {
        const size_t i = (h + k) % hole.flat.size();
        merged.points.push_back(hole.points[i]);
        merged.flat.push_back(hole.flat[i]);
    }
    for (size_t i = best; i < outer.flat.size(); ++i) {
        merged.points.push_back(outer.points[i]);
        merged.flat.push_back(outer.flat[i]);
    }
    outer = std::move(merged);
}

// Ear clipping of an anticlockwise outline; triangles come out anticlockwise in the plane's basis.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<glm::vec2>& p) {
    std::vector<std::array<size_t, 3>> triangles;
    std::vector<size_t> remaining(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        remaining[i] = i;
    size_t guard = 0;
    // Each pass takes out one corner, clipped or dropped, so the loop shrinks steadily to 3. An
    // outline of 10 corners gives up to 8 triangles.
    while (remaining.size() > 3 && guard++ < p.size() * p.size() + 16) {
        bool clipped = false;
        const size_t n = remaining.size();
        for (size_t k = 0; k < n; ++k) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at k
            // = 0.
            const size_t ia = remaining[(k + n - 1) % n], ib = remaining[k], ic = remaining[(k + 1) % n];
            const glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            // A corner that bends inwards or lies on a straight line cannot be an ear.
            if (Cross(a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (size_t j : remaining) {
                if (j == ia || j == ib || j == ic) continue;
                const glm::vec2 q = p[j];
                if (q == a || q == b || q == c) continue;  // the two ends of a bridge
                // A corner lying exactly on the triangle's border also blocks it, so an ear is not
                // cut across a point that touches it.
                if (Cross(a, b, q) >= 0.0f && Cross(b, c, q) >= 0.0f && Cross(c, a, q) >= 0.0f) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            // The list has changed and n no longer holds, so the scan stops here and starts again
            // from the first corner.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Degenerate outline (collinear runs, rounding): drop a flat corner so clipping goes on.
            remaining.erase(remaining.begin());
        }
    }
    // The last three corners get the same winding test as an ear, which leaves out a flat
    // remainder. Input with fewer than 3 corners yields nothing.
    if (remaining.size() == 3 && Cross(p[remaining[0]], p[remaining[1]], p[remaining[2]]) > 0.0f) {
        triangles.push_back({remaining[0], remaining[1], remaining[2]});
    }
    return triangles;
}

}  // namespace

// Sorts or clips each triangle into the two halves while collecting the edges where the plane
// cuts, then chains those edges into outlines and fills them with caps. `sliced` is set only once
// both halves have triangles; the earlier returns hand the mesh back uncut.
MeshSliceResult SliceMesh(const Mesh& mesh, glm::vec3 planePoint, glm::vec3 planeNormal) {
    MeshSliceResult result;
    result.above.name = mesh.name + " (above)";
    result.below.name = mesh.name + " (below)";
    // The second test is needed because a NaN length compares false with the first.
    if (glm::length(planeNormal) < 1e-8f || !std::isfinite(glm::length(planeNormal))) {
        Log::Error("SliceMesh: the plane normal of '" + mesh.name + "' is zero or not finite; nothing cut");
        result.below = mesh;
        return result;
    }
    const glm::vec3 n = glm::normalize(planeNormal);
    const size_t vertexCount = mesh.positions.size();
    // An attribute counts only if it covers the positions one for one; otherwise vertexAt supplies
    // zeros, so the cut halves have all three arrays filled.
    const bool hasNormals = mesh.normals.size() == vertexCount;
    const bool hasUvs = mesh.uvs.size() == vertexCount;
    auto vertexAt = [&](uint32_t i) {
        return Vertex{mesh.positions[i], hasNormals ? mesh.normals[i] : glm::vec3(0.0f),
                      hasUvs ? mesh.uvs[i] : glm::vec2(0.0f)};
    };
    const Bounds bounds = mesh.ComputeBounds();
    // The tolerance grows with the mesh, as float rounding does: a half diagonal of 50 gives 5e-5,
    // and anything up to 1 gives 1e-6.
    const float epsilon = 1e-6f * std::max(1.0f, glm::length(bounds.extents));

    Side above(result.above), below(result.below);
    std::vector<std::pair<glm::vec3, glm::vec3>> cuts;  // edges on the plane, bounding the part above
    size_t badTriangles = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::array<uint32_t, 3> ids = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (ids[0] >= vertexCount || ids[1] >= vertexCount || ids[2] >= vertexCount) {
            // Counted here and logged once after the loop, so a badly broken mesh does not flood
            // the log.
            ++badTriangles;
            continue;
        }
        std::array<Vertex, 3> v = {vertexAt(ids[0]), vertexAt(ids[1]), vertexAt(ids[2])};
        std::array<float, 3> d;
        int positive = 0, negative = 0;
        for (int i = 0; i < 3; ++i) {
            d[i] = glm::dot(v[i].position - planePoint, n);
            // Snapping to exactly zero lets the comparisons with 0 below be exact, and keeps a
            // corner almost on the plane from producing sliver triangles.
            if (std::abs(d[i]) < epsilon) d[i] = 0.0f;
            positive += d[i] > 0.0f;
            negative += d[i] < 0.0f;
        }
        if (negative == 0 && positive == 0) {
            // Lying in the plane: it bounds the part it faces away from.
            const glm::vec3 faceNormal =
                glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            (glm::dot(faceNormal, n) < 0.0f ? above : below).AddTriangle(v[0], v[1], v[2]);
            continue;
        }
        if (negative == 0 || positive == 0) {
            (negative == 0 ? above : below).AddTriangle(v[0], v[1], v[2]);
            // Only the triangle above records the edge. Its neighbour below has the same edge on
            // the plane, and recording both would enter it twice.
            if (negative == 0 && positive == 1) {
                // Two corners on the plane: that edge is part of the cut outline.
                std::vector<glm::vec3> onPlane;
                for (int i = 0; i < 3; ++i) {
                    if (d[i] == 0.0f) onPlane.push_back(v[i].position);
                }
                cuts.emplace_back(onPlane[0], onPlane[1]);
            }
            continue;
        }
        // Here at least one corner is strictly above and one strictly below. Walking round the
        // triangle collects both polygons in the original winding: with two corners above and one
        // below, `up` gets 4 points and `down` 3. Corners on the plane go to both.
        std::vector<Vertex> up, down;
        std::vector<glm::vec3> onPlane;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            if (d[i] >= 0.0f) up.push_back(v[i]);
            if (d[i] <= 0.0f) down.push_back(v[i]);
            if (d[i] == 0.0f) onPlane.push_back(v[i].position);
            if ((d[i] > 0.0f && d[j] < 0.0f) || (d[i] < 0.0f && d[j] > 0.0f)) {
                const bool swap = Before(v[j].position, v[i].position);
                const Vertex& a = swap ? v[j] : v[i];
                const Vertex& b = swap ? v[i] : v[j];
                const float da = swap ? d[j] : d[i], db = swap ? d[i] : d[j];
                // The distances have opposite signs, so the divisor is not zero and the cut lies
                // between the ends: da = 3 and db = -1 give 3 / 4 = 0.75 of the way from a to b.
                const Vertex cut = Lerp(a, b, da / (da - db));
                up.push_back(cut);
                down.push_back(cut);
                onPlane.push_back(cut.position);
            }
        }
        // A triangle cut by a plane leaves convex pieces, so a fan from the first point covers
        // them.
        for (size_t k = 1; k + 1 < up.size(); ++k)
            above.AddTriangle(up[0], up[k], up[k + 1]);
        for (size_t k = 1; k + 1 < down.size(); ++k)
            below.AddTriangle(down[0], down[k], down[k + 1]);
        if (onPlane.size() == 2) cuts.emplace_back(onPlane[0], onPlane[1]);
    }
    if (badTriangles > 0) {
        Log::Error("SliceMesh: '" + mesh.name + "' has " + std::to_string(badTriangles) +
                   " triangles with indices past its vertices; they were left out");
    }
    if (above.IsEmpty() || below.IsEmpty()) {
        // The plane misses (or only touches) the mesh: hand it back whole on its side.
        const bool isAbove = below.IsEmpty() && !above.IsEmpty();
        // The copy replaces the partly built mesh along with its name suffix. When neither side
        // received a triangle, as with an empty mesh, it goes below.
        result.above = isAbove ? mesh : Mesh{};
        result.below = isAbove ? Mesh{} : mesh;
        return result;
    }
    result.sliced = true;

    // Weld the cut edges into outlines.
    const float weld = std::max(epsilon * 10.0f, 1e-5f);
    // Rounds each coordinate to a grid, so cut points that differ by rounding can share a key.
    // With a cell of 1e-5, 0.123456 and 0.123459 both become 12346.
    auto keyOf = [&](const glm::vec3& p) {
        return WeldKey{std::llround(p.x / weld), std::llround(p.y / weld), std::llround(p.z / weld)};
    };
    std::map<WeldKey, size_t> ids;
    std::vector<glm::vec3> points;
    std::vector<std::vector<size_t>> links;
    // Gives a point its index, adding an entry to `points` and `links` together so both stay
    // aligned. The first point seen with a key stands for those that follow.
    auto idOf = [&](const glm::vec3& p) {
        const auto [it, inserted] = ids.try_emplace(keyOf(p), points.size());
        if (inserted) {
            points.push_back(p);
            links.emplace_back();
        }
        return it->second;
    };
    for (const auto& [a, b] : cuts) {
        const size_t ia = idOf(a), ib = idOf(b);
        // An edge shorter than a grid cell can collapse to one point; linking that point to itself
        // would disturb the walk below.
        if (ia == ib) continue;
        links[ia].push_back(ib);
        links[ib].push_back(ia);
    }
    // The helper axis must not be nearly parallel to n, or the cross product would vanish. For n =
    // (0, 1, 0) this gives axisU = (0, 0, -1) and then axisV = (-1, 0, 0).
    const glm::vec3 axisU = glm::normalize(std::abs(n.x) < 0.9f ? glm::cross(n, glm::vec3(1, 0, 0))
                                                                : glm::cross(n, glm::vec3(0, 1, 0)));
    const glm::vec3 axisV = glm::cross(n, axisU);  // axisU x axisV = n
    std::vector<Outline> outlines;
    std::vector<bool> used(points.size(), false);
    for (size_t start = 0; start < points.size(); ++start) {
        if (used[start] || links[start].empty()) continue;
        Outline outline;
        size_t previous = start, current = start;
        bool closed = false;
        // Follows links from point to unused point. On a square 0-1-2-3 the walk reaches 3, finds
        // the start among its links with 4 points collected, marks the outline closed and stops
        // for want of an unused neighbour.
        while (!used[current]) {
            used[current] = true;
            outline.points.push_back(points[current]);
            size_t next = current;
            for (size_t candidate : links[current]) {
                if (candidate == previous && links[current].size() > 1) continue;
                if (candidate == start && outline.points.size() > 2) closed = true;
                if (!used[candidate]) {
                    next = candidate;
                    break;
                }
            }
            if (next == current) break;
            previous = current;
            current = next;
        }
        // A chain that does not return to its start, as an open mesh leaves, bounds no area and
        // gets no cap.
        if (!closed || outline.points.size() < 3) continue;
        for (const glm::vec3& p : outline.points) {
            outline.flat.emplace_back(glm::dot(p - planePoint, axisU), glm::dot(p - planePoint, axisV));
        }
        // Without area the sign that tells the winding means nothing, and there is nothing to
        // fill.
        if (std::abs(SignedArea(outline.flat)) < 1e-12) continue;
        outlines.push_back(std::move(outline));
    }

    // Nesting depth decides: even depth is an outline (anticlockwise), odd a hole (clockwise).
    std::vector<Outline> solids, holes;
    for (size_t i = 0; i < outlines.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < outlines.size(); ++j) {
            // One point is enough to test, provided the outlines do not cross each other. In a cut
            // pipe the outer ring has depth 0 and the inner ring 1; a rod inside the pipe has
            // depth 2 and is solid again.
            if (i != j && Contains(outlines[j].flat, outlines[i].flat[0])) ++depth;
        }
        // A copy, because later passes still test against the entries of `outlines`.
        Outline o = outlines[i];
        const bool anticlockwise = SignedArea(o.flat) > 0.0;
        if (anticlockwise != (depth % 2 == 0)) {
            std::reverse(o.points.begin(), o.points.end());
            std::reverse(o.flat.begin(), o.flat.end());
        }
        (depth % 2 == 0 ? solids : holes).push_back(std::move(o));
    }
    for (const Outline& hole : holes) {
        // Join each hole to the smallest outline around it.
        Outline* owner = nullptr;
        double ownerArea = 0.0;
        for (Outline& solid : solids) {
            const double area = SignedArea(solid.flat);
            // With a pipe inside a pipe, the inner pipe's hole lies within two solids, and the
            // smaller area picks the inner one. Joining it to the outer solid would fill the wrong
            // region.
            if (Contains(solid.flat, hole.flat[0]) && (!owner || area < ownerArea)) {
                owner = &solid;
                ownerArea = area;
            }
        }
        // Changes the solid in place; `owner` stays valid because nothing is added to `solids` in
        // this loop.
        if (owner) BridgeHole(*owner, hole, holes);
    }
    for (const Outline& solid : solids) {
        for (const auto& [a, b, c] : Triangulate(solid.flat)) {
            auto capVertex = [&](size_t i, glm::vec3 normal) {
                // The cap's uv is the position in the plane's basis, measured from planePoint in
                // mesh units, so it can be negative or go beyond 1.
                return Vertex{solid.points[i], normal, glm::vec2(solid.flat[i].x, solid.flat[i].y)};
            };
            // Anticlockwise in (U, V) faces +n: the cap below faces up, the cap above faces down.
            below.AddTriangle(capVertex(a, n), capVertex(b, n), capVertex(c, n));
            // Both halves use the same triangulation, so the two cut faces match corner for
            // corner.
            above.AddTriangle(capVertex(a, -n), capVertex(c, -n), capVertex(b, -n));
        }
    }
    return result;
}

}  // namespace engine
