// PhysicsLayers: the 32 named collision layers and the matrix of which layer pairs interact. The matrix
// is symmetric and starts with every pair interacting; it can be edited in code or loaded from JSON text.
// Depends on engine/core/Log.h and nlohmann-json (in the .cpp only). The game's matrix is the content
// file content/physics/layers.json.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerBits = std::uint32_t;

class PhysicsLayers {
public:
    static constexpr int kLayerCount = 32;
    static constexpr LayerBits kAllLayers = 0xFFFFFFFFu;

    // Names the game's layers; see the .cpp for the fixed indices.
    PhysicsLayers();

    // -1 for an unknown name (logged), as a lookup by name is how content files refer to layers.
    int NameToLayer(std::string_view name) const;
    // Empty text for an unnamed or out-of-range index.
    std::string_view LayerToName(int layer) const;
    // Renaming to "" frees the slot. Out-of-range indices are logged and ignored.
    void SetLayerName(int layer, std::string_view name);

    // Unknown names are logged and left out of the mask.
    LayerBits GetMask(std::initializer_list<std::string_view> names) const;
    static LayerBits GetMaskOfLayers(std::initializer_list<int> layers);

    bool ShouldCollide(int layerA, int layerB) const;
    void SetCollision(int layerA, int layerB, bool interact);
    // Every layer whose pair with `layer` interacts.
    LayerBits GetCollisionMask(int layer) const;
    void ResetMatrix();

    // Format: {"layers": {"12": "Coins"}, "collisions": {"Player": ["Default", "Obstacle"]},
    //          "ignore": [["Player", "Player"]]}. All keys are optional. A row under "collisions" lists
    // exactly the layers that layer interacts with; "ignore" then removes pairs. Broken text or a wrong
    // type leaves the matrix as it was and returns false; an unknown layer name skips that entry only.
    bool LoadMatrixFromJson(std::string_view text);

    // Reads a content file in the format above on top of the defaults. A missing or broken file is
    // logged and leaves the defaults (the game's names, every pair interacting); returns false then.
    bool LoadFromFile(const std::string& path);
    // The game's layer names and a matrix where every pair interacts.
    void ResetToDefaults();

    // Bumped by every change, so the server knows when its cached filters are out of date.
    std::uint64_t GetVersion() const { return version_; }

private:
    std::array<std::string, kLayerCount> names_;
    std::array<LayerBits, kLayerCount> matrix_{};
    std::uint64_t version_ = 1;
};

}  // namespace engine
