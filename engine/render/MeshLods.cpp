// MeshLods: a handful of chains for the run (the built-in shapes), so a small map is enough.
#include "engine/render/MeshLods.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/MeshShapes.h"

namespace engine {

namespace {
struct Entry {
    std::weak_ptr<const Mesh> mesh;
    MeshLodChain chain;
};
std::unordered_map<const Mesh*, Entry>& Chains() {
    static std::unordered_map<const Mesh*, Entry> chains;
    return chains;
}
}  // namespace

void MeshLods::Register(const std::shared_ptr<const Mesh>& mesh, MeshLodChain chain) {
    if (!mesh) return;
    if (chain.empty()) {
        Chains().erase(mesh.get());
        return;
    }
    std::sort(chain.begin(), chain.end(),
              [](const MeshLod& a, const MeshLod& b) { return a.belowPixels < b.belowPixels; });
    Chains()[mesh.get()] = {mesh, std::move(chain)};
}

const MeshLodChain* MeshLods::Find(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = Chains().find(mesh.get());
    if (it == Chains().end()) return nullptr;
    if (it->second.mesh.lock() != mesh) {
        Chains().erase(it);
        return nullptr;
    }
    return &it->second.chain;
}

size_t ChooseLod(const MeshLodChain& chain, float pixels) {
    for (size_t i = 0; i < chain.size(); ++i)
        if (pixels < chain[i].belowPixels) return i;
    return chain.size();
}

MeshLodChain MakeSphereLods(float radius) {
    // Corners by size: the gap between an n-gon's edge and the circle is r(1 - cos(pi/n)).
    const std::pair<int, float> steps[] = {{6, 10.0f}, {8, 22.0f}, {12, 48.0f}, {20, 120.0f}, {32, 360.0f}};
    MeshLodChain chain;
    for (auto [sides, below] : steps)
        chain.push_back({std::make_shared<const Mesh>(MakeSphereImpostor(sides, radius)), below});
    return chain;
}

}  // namespace engine
