// MeshShapes: vertex and index generation for the procedural shapes. Flat-faced shapes get their own
// vertices per face (sharp edges); round ones share vertices (smooth normals). Depends on Mesh and GLM.
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Grows the three arrays together, so one index serves position, normal and uv alike. The grid
// shapes ignore the returned index and work it out from the order of their calls, so an extra
// vertex added in the middle of a grid would shift its triangles onto the wrong corners.
uint32_t AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Adds a triangle, turned if needed so it faces away from `inside`.
void AddTriangleFacingOut(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, glm::vec3 inside) {
    // The three corners must be in the mesh already. Holding a reference is fine here because only
    // the index list grows below, not the positions.
    const glm::vec3& pa = mesh.positions[a];
    const glm::vec3 centroid = (pa + mesh.positions[b] + mesh.positions[c]) / 3.0f;
    const glm::vec3 n = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // A negative dot product means the normal points towards `inside`, and swapping two corners
    // reverses it. A triangle without area gives 0 and keeps the order it came in.
    if (glm::dot(n, centroid - inside) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat triangle with its own vertices, facing away from the origin.
void AddFlatTriangle(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // a + b + c is three times the centroid, and only the sign is used, so no division is needed.
    // The swap and the negation belong together: one without the other would leave the stored
    // normal pointing against the winding.
    if (glm::dot(n, a + b + c) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    // The corners must not lie on one line, as a zero cross product has no direction to normalise.
    n = glm::normalize(n);
    auto sphericalUv = [](glm::vec3 p) {
        const glm::vec3 d = glm::normalize(p);
        // Longitude becomes u and latitude v, both from 0 to 1. A corner straight along +Z has
        // atan2(0, 1) = 0 and gets u = 0.5; one along +X has a quarter turn and gets u = 0.75; one
        // on the equator gets v = 0.5.
        return glm::vec2(0.5f + std::atan2(d.x, d.z) / (2.0f * kPi), 0.5f + std::asin(d.y) / kPi);
    };
    const uint32_t ia = AddVertex(mesh, a, n, sphericalUv(a));
    const uint32_t ib = AddVertex(mesh, b, n, sphericalUv(b));
    const uint32_t ic = AddVertex(mesh, c, n, sphericalUv(c));
    mesh.indices.insert(mesh.indices.end(), {ia, ib, ic});
}

// A grid over one face of the unit cube: `axis` is the face normal's axis, `sign` its direction.
// coordinates: the grid lines across the face, from -1 to 1.
template <class Place>
void AddCubeFace(Mesh& mesh, int axis, float sign, const std::vector<float>& coordinates, Place place) {
    // Taking the next two axes in cyclic order makes u x v point along +axis: for axis 1 (Y), u is
    // Z and v is X, and Z x X = Y. The winding below depends on this.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const size_t n = coordinates.size();
    // Earlier faces are already in the mesh, so this face's indices start from the current vertex
    // count.
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    for (size_t j = 0; j < n; ++j) {
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 onCube(0.0f);
            onCube[axis] = sign;
            onCube[u] = coordinates[i];
            onCube[v] = coordinates[j];
            // `place` turns the point on the cube from -1 to 1 into the final position and normal,
            // which lets the plain and the rounded cube share this grid. The uv comes from the
            // grid lines, so it is not affected by what `place` does.
            const auto [position, normal] = place(onCube);
            AddVertex(mesh, position, normal,
                      {(coordinates[i] + 1.0f) * 0.5f, (coordinates[j] + 1.0f) * 0.5f});
        }
    }
    for (size_t j = 0; j + 1 < n; ++j) {
        for (size_t i = 0; i + 1 < n; ++i) {
            // The vertices were added row by row with i running fastest, so b is one step along u,
            // c one step along v and d both. With n lines there are n - 1 cells each way: 2 lines
            // give 4 vertices and 2 triangles.
            const uint32_t a = base + static_cast<uint32_t>(j * n + i);
            const uint32_t b = a + 1, c = a + static_cast<uint32_t>(n), d = c + 1;
            // u x v = the face axis, so (a, b, d) winds outwards on the + face.
            if (sign > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
            } else {
                // On the - face the outward direction is opposite to u x v, so both triangles run
                // the other way round.
                mesh.indices.insert(mesh.indices.end(), {a, d, b, a, c, d});
            }
        }
    }
}

// The corners lie on the unit sphere, so callers scale them by a radius. They are built on the
// first call and kept for the run, which makes the returned reference lasting.
const std::array<glm::vec3, 12>& IcosahedronCorners() {
    static const std::array<glm::vec3, 12> corners = [] {
        // The golden ratio, about 1.618. With it the points (±1, ±t, 0) and their cyclic shifts
        // are the corners of a regular icosahedron, at distance about 1.902 from the centre before
        // normalising.
        const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::array<glm::vec3, 12> c = {glm::vec3(-1, t, 0), {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                       {0, -1, t},          {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                       {t, 0, -1},          {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        for (auto& v : c)
            v = glm::normalize(v);
        return c;
    }();
    return corners;
}

// Indices into IcosahedronCorners, so the order of the corners there must not change on its own.
// The winding of a row does not matter, as the users pass their triangles through AddFlatTriangle,
// which turns them outwards.
constexpr std::array<std::array<int, 3>, 20> kIcosahedronFaces = {{
    {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
    {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
    {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1},
}};

// Unit-sphere triangles of a subdivided icosahedron.
std::vector<std::array<glm::vec3, 3>> IcosphereTriangles(int subdivisions) {
    std::vector<std::array<glm::vec3, 3>> triangles;
    for (const auto& f : kIcosahedronFaces) {
        triangles.push_back(
            {IcosahedronCorners()[f[0]], IcosahedronCorners()[f[1]], IcosahedronCorners()[f[2]]});
    }
    // The clamp bounds the growth, as each pass multiplies the count by four: 20 triangles at 0,
    // 80 at 1 and 20480 at 5. A negative count acts as 0.
    for (int s = 0; s < std::clamp(subdivisions, 0, 5); ++s) {
        std::vector<std::array<glm::vec3, 3>> finer;
        finer.reserve(triangles.size() * 4);
        for (const auto& [a, b, c] : triangles) {
            // The sum of two unit vectors points at the middle of the arc between them, and
            // normalising puts it on the sphere. Neighbouring triangles add the same two corners,
            // so they get the same midpoint and no crack opens.
            const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c),
                            ca = glm::normalize(c + a);
            finer.push_back({a, ab, ca});
            finer.push_back({ab, b, bc});
            finer.push_back({ca, bc, c});
            // The middle triangle; the three before it each keep one old corner.
            finer.push_back({ab, bc, ca});
        }
        triangles = std::move(finer);
    }
    return triangles;
}

}  // namespace

Mesh MakeCube(glm::vec3 size) {
    Mesh mesh;
    mesh.name = "Cube";
    const glm::vec3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Two grid lines per face give 4 vertices, so the box has 24 vertices and 12
            // triangles. Faces share no vertices, which is what keeps their normals flat.
            AddCubeFace(mesh, axis, sign, {-1.0f, 1.0f}, [&](glm::vec3 p) {
                glm::vec3 normal(0.0f);
                normal[axis] = sign;
                return std::pair{p * half, normal};
            });
        }
    }
    return mesh;
}

Mesh MakeSphere(float radius, int longitudeSegments, int latitudeSegments) {
    Mesh mesh;
    mesh.name = "Sphere";
    // Fewer than 3 segments around or 2 from pole to pole would enclose no volume, so smaller
    // values are raised.
    const int lon = std::max(3, longitudeSegments), lat = std::max(2, latitudeSegments);
    // One extra column so the texture seam has its own vertices.
    for (int j = 0; j <= lat; ++j) {
        const float theta = kPi * static_cast<float>(j) / static_cast<float>(lat);  // from the top
        for (int i = 0; i <= lon; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(lon);
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            AddVertex(mesh, n * radius, n,
                      {static_cast<float>(i) / static_cast<float>(lon), 1.0f - static_cast<float>(j) / lat});
        }
    }
    // A row holds lon + 1 vertices, counting the seam column. The default 24 by 16 sphere has 25 *
    // 17 = 425 vertices.
    const uint32_t row = static_cast<uint32_t>(lon + 1);
    for (int j = 0; j < lat; ++j) {
        for (int i = 0; i < lon; ++i) {
            const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            const uint32_t b = a + 1, c = a + row, d = c + 1;
            // In the top row a and b both sit on the pole, and in the bottom row c and d do, so
            // one triangle of each quad there would have no area and is left out. The default
            // sphere ends up with 2 * 24 * 16 - 2 * 24 = 720 triangles.
            if (j != 0) AddTriangleFacingOut(mesh, a, b, c, glm::vec3(0.0f));
            if (j != lat - 1) AddTriangleFacingOut(mesh, b, d, c, glm::vec3(0.0f));
        }
    }
    return mesh;
}

Mesh MakeSphereImpostor(int sides, float radius) {
    Mesh mesh;
    mesh.name = "SphereImpostor";
    mesh.sphereImpostor = true;
    const int n = std::clamp(sides, 3, 256);
    // Corner distance for which the polygon's area equals the circle's: its edges cut the circle.
    const float step = 2.0f * kPi / static_cast<float>(n);
    // The polygon's area is n/2 * corner² * sin(step); setting it to pi * radius² gives this
    // square root. With 8 sides step is 0.785 and the factor 1.054, so a radius of 0.5 puts the
    // corners at 0.527.
    const float corner = radius * std::sqrt(step / std::sin(step));
    for (int i = 0; i < n; ++i) {
        const float phi = step * static_cast<float>(i);
        const glm::vec2 unit(std::cos(phi), std::sin(phi));
        // The uv is the point on the unit disc the shader lifts onto the sphere; the normal carries
        // the sphere's radius, which the shader needs to stand the disc in front of the sphere.
        AddVertex(mesh, glm::vec3(unit * corner, 0.0f), glm::vec3(0.0f, 0.0f, radius), unit * corner / radius);
    }
    // Zigzag order keeps the triangles wide instead of a fan of slivers from one corner.
    int lo = 0, hi = n - 1;
    bool fromLow = true;
    // Each pass cuts one corner off the strip left between lo and hi, from alternating ends, so n
    // corners give n - 2 triangles. For n = 5 they are (0, 1, 4), (1, 3, 4) and (1, 2, 3), all
    // anticlockwise like the corners themselves.
    while (hi - lo >= 2) {
        if (fromLow) {
            mesh.indices.insert(mesh.indices.end(),
                                {static_cast<uint32_t>(lo), static_cast<uint32_t>(lo + 1), static_cast<uint32_t>(hi)});
            ++lo;
        } else {
            mesh.indices.insert(mesh.indices.end(),
                                {static_cast<uint32_t>(lo), static_cast<uint32_t>(hi - 1), static_cast<uint32_t>(hi)});
            --hi;
        }
        fromLow = !fromLow;
    }
    return mesh;
}

Mesh MakeCylinder(float radius, float height, int segments) {
    Mesh mesh;
    mesh.name = "Cylinder";
    const int n = std::max(3, segments);
    const float half = height * 0.5f;
    for (int i = 0; i <= n; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
        const float u = static_cast<float>(i) / static_cast<float>(n);
        // Bottom and top go in as a pair, so column i owns indices 2i and 2i + 1. The column at i
        // = n repeats the first position with u = 1, which gives the texture seam its own
        // vertices.
        AddVertex(mesh, dir * radius + glm::vec3(0, -half, 0), dir, {u, 0.0f});
        AddVertex(mesh, dir * radius + glm::vec3(0, half, 0), dir, {u, 1.0f});
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t a = static_cast<uint32_t>(2 * i), b = a + 1, c = a + 2, d = a + 3;
        // The side normals are horizontal, so the origin serves as the inside of every side triangle.
        AddTriangleFacingOut(mesh, a, b, c, glm::vec3(0.0f));
        AddTriangleFacingOut(mesh, b, d, c, glm::vec3(0.0f));
    }
    for (float sign : {1.0f, -1.0f}) {
        const glm::vec3 normal(0.0f, sign, 0.0f);
        // The caps repeat the rim positions with a vertical normal, since sharing the side's
        // vertices would smooth the shading over the rim. `first` must be read after the centre is
        // added, so that it names the first rim vertex.
        const uint32_t centre = AddVertex(mesh, normal * half, normal, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        for (int i = 0; i < n; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
            AddVertex(mesh, dir * radius + normal * half, normal,
                      glm::vec2(0.5f) + 0.5f * glm::vec2(dir.x, dir.z));
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(i);
            // The cap's uv is a flat projection without a seam, so the last triangle wraps round
            // to the first rim vertex instead of needing a repeated one.
            const uint32_t b = first + static_cast<uint32_t>((i + 1) % n);
            // The inside point lies on the axis beyond the opposite cap. For the top cap of a
            // cylinder 2 high it is at y = -2 while the cap is at y = 1, so outwards comes out as
            // up.
            AddTriangleFacingOut(mesh, centre, a, b, glm::vec3(0.0f, -sign * half * 2.0f, 0.0f));
        }
    }
    return mesh;
}

Mesh MakePlane(float width, float depth, int cellsX, int cellsZ) {
    Mesh mesh;
    mesh.name = "Plane";
    const int nx = std::max(1, cellsX), nz = std::max(1, cellsZ);
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nx);
            const float v = static_cast<float>(j) / static_cast<float>(nz);
            // Subtracting 0.5 centres the plane on the origin. The default 10 by 10 cells take 11
            // * 11 = 121 vertices and 200 triangles.
            AddVertex(mesh, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(nx + 1);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            const uint32_t b = a + 1, c = a + row, d = c + 1;
            // +Z x +X = +Y: (a, c, b) faces up.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

Mesh MakeIcosahedron(float radius, int subdivisions) {
    Mesh mesh;
    mesh.name = "Icosahedron";
    for (const auto& [a, b, c] : IcosphereTriangles(subdivisions))
        AddFlatTriangle(mesh, a * radius, b * radius, c * radius);
    return mesh;
}

Mesh MakeRoundedCube(float size, float cornerRadius, int cornerSegments) {
    Mesh mesh;
    mesh.name = "RoundedCube";
    const float half = size * 0.5f;
    // The rounding cannot exceed half the edge; at that limit `core` is 0 and the shape is a
    // sphere. The size must be above zero, as the grid lines are divided by `half`.
    const float r = std::clamp(cornerRadius, 0.0f, half);
    const float core = half - r;
    const int steps = std::max(1, cornerSegments);
    // Grid lines bunch up over the rounded band, spaced by equal angles, so the curve stays even.
    std::vector<float> lines;
    for (int k = 0; k <= steps; ++k) {
        const float angle = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(steps);
        // Lines run from -1 at the cube's edge to -core / half where the flat part starts. With
        // the defaults half is 0.5 and core 0.35, giving -1, -0.977, -0.912, -0.815 and -0.7.
        lines.push_back(-(core + r * std::cos(angle)) / half);
    }
    for (int k = steps; k >= 0; --k) {
        const float angle = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(steps);
        const float line = (core + r * std::cos(angle)) / half;
        // The mirrored lines follow in rising order. The test drops one that would fall on its
        // predecessor: when core is 0 both halves meet at 0, and a repeated line would make a
        // strip of cells without area.
        if (line > lines.back() + 1e-6f) lines.push_back(line);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            AddCubeFace(mesh, axis, sign, lines, [&](glm::vec3 p) {
                const glm::vec3 onBox = p * half;
                // `inner` is the nearest point of the core cube, and the surface lies at distance
                // r from it. Over the flat part the offset runs along the face axis alone; near an
                // edge two axes take part, near a corner three. Neighbouring faces compute the
                // same offset along their common edge, so position and normal agree there.
                const glm::vec3 inner = glm::clamp(onBox, glm::vec3(-core), glm::vec3(core));
                glm::vec3 normal = onBox - inner;
                normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0.0f);
                // With no rounding the offset is zero and has no direction, so the face's own axis
                // supplies the normal.
                if (normal == glm::vec3(0.0f)) normal[axis] = sign;
                return std::pair{inner + normal * r, normal};
            });
        }
    }
    return mesh;
}

Mesh MakeSpikyStar(float radius, float coreRadius) {
    Mesh mesh;
    mesh.name = "SpikyStar";
    for (const auto& f : kIcosahedronFaces) {
        const glm::vec3 a = IcosahedronCorners()[f[0]] * coreRadius;
        const glm::vec3 b = IcosahedronCorners()[f[1]] * coreRadius;
        const glm::vec3 c = IcosahedronCorners()[f[2]] * coreRadius;
        // The tip stands over the middle of the face. `coreRadius` must not be 0, or the sum would
        // have no direction to normalise.
        const glm::vec3 tip = glm::normalize(a + b + c) * radius;
        // Three sides per face make 60 triangles. The base triangle is not added, as it would lie
        // inside the solid.
        AddFlatTriangle(mesh, a, b, tip);
        AddFlatTriangle(mesh, b, c, tip);
        AddFlatTriangle(mesh, c, a, tip);
    }
    return mesh;
}

Mesh MakeRing(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments) {
    Mesh mesh;
    mesh.name = "Ring";
    const int n = std::max(3, ringSegments), m = std::max(3, tubeSegments);
    for (int i = 0; i <= n; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 out(std::cos(phi), 0.0f, std::sin(phi));
        for (int j = 0; j <= m; ++j) {
            const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(m);
            // `out` and the Y axis are perpendicular unit vectors, so the mix has length 1 without
            // normalising.
            const glm::vec3 normal = out * std::cos(theta) + glm::vec3(0, std::sin(theta), 0);
            AddVertex(mesh, out * ringRadius + normal * tubeRadius, normal,
                      {static_cast<float>(i) / static_cast<float>(n),
                       static_cast<float>(j) / static_cast<float>(m)});
        }
    }
    // Both directions repeat their first vertices at the end for the texture seams, so a row is m
    // + 1 long. The default ring has 33 * 13 = 429 vertices.
    const uint32_t row = static_cast<uint32_t>(m + 1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            const uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            const uint32_t b = a + 1, c = a + row, d = c + 1;
            // Around the tube (b - a) crossed with along the ring (c - a) is the outward normal; fixed
            // winding, as a coarse tube has no inside point that works for every face.
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
    return mesh;
}

double ComputeVolume(const Mesh& mesh) {
    double volume = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // Doubles keep the cancelling terms accurate when the mesh is small or far from the
        // origin.
        const glm::dvec3 a = mesh.positions[mesh.indices[i]];
        const glm::dvec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::dvec3 c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    return volume / 6.0;
}

}  // namespace engine
