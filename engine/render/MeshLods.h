// MeshLods: cheaper stand-ins for a mesh when it covers few pixels (a ball far down the road is a
// dozen pixels wide and needs no 700 triangles). A chain lists stand-ins by the largest on-screen
// diameter they serve; past the last one the mesh itself is drawn. The built-in "Sphere" comes with
// a chain of sphere impostors. Depends on Mesh.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct MeshLod {
    std::shared_ptr<const Mesh> mesh;
    float belowPixels = 0.0f;  // drawn while the mesh's on-screen diameter is under this
};

// Sorted by belowPixels, smallest first.
using MeshLodChain = std::vector<MeshLod>;

class MeshLods {
public:
    // The chain for `mesh`; an empty chain removes it. Held by weak pointer, so a freed mesh whose
    // address is reused is not mistaken for the registered one.
    static void Register(const std::shared_ptr<const Mesh>& mesh, MeshLodChain chain);
    // Null when the mesh has no chain.
    static const MeshLodChain* Find(const std::shared_ptr<const Mesh>& mesh);
};

// Index into `chain` of the stand-in for an on-screen diameter of `pixels`, or chain.size() for the
// full mesh.
size_t ChooseLod(const MeshLodChain& chain, float pixels);

// The sphere's chain: impostor discs of 6, 8, 12, 20 and 32 corners up to 360 pixels across, each
// used while its corners stay within about half a pixel of the circle (fewer triangles per ball is
// most of a crowd's cost on a software rasteriser with multisampling).
MeshLodChain MakeSphereLods(float radius = 0.5f);

}  // namespace engine
