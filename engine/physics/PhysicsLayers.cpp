// PhysicsLayers: layer names and the collision matrix, plus its JSON loader.
// Depends on engine/core/Log.h and nlohmann-json.
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Guards array access and also the shifts by a layer number, since shifting a 32-bit value by 32
// or more is undefined.
bool IsLayerIndex(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kLayerCount;
}

// The game's layers sit from 8 up, leaving 1..7 free for engine-wide layers as the tools expect.
constexpr std::pair<int, std::string_view> kGameLayers[] = {
    {0, "Default"},          {8, "Player"},
    {9, "PlayerHead"},       {10, "PlayerCenter"},
    {11, "Physical Balls"},  {12, "Environment"},
    {13, "JumpArea"},        {14, "Obstacle"},
    {15, "Moving Obstacle"}, {16, "DestructibleObstacle"},
    {17, "GlassTube"},
};

}  // namespace

PhysicsLayers::PhysicsLayers() {
    ResetToDefaults();
}

// Clears all names first so that names from an earlier load do not survive in slots the table
// leaves out. ResetMatrix raises the version, which covers the name changes too.
void PhysicsLayers::ResetToDefaults() {
    for (std::string& name : names_)
        name.clear();
    for (const auto& [index, name] : kGameLayers)
        names_[index] = std::string(name);
    ResetMatrix();
}

// Starts from the defaults, so the result never depends on what was loaded before. True means the
// document as a whole was usable; single entries may still have been logged and skipped.
bool PhysicsLayers::LoadFromFile(const std::string& path) {
    ResetToDefaults();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Physics: layer file '" + path + "' cannot be read; using the default layers");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!LoadMatrixFromJson(text.str())) {
        Log::Error("Physics: layer file '" + path + "' is broken; using the default layers");
        ResetToDefaults();
        return false;
    }
    return true;
}

// Linear search, so the lowest index wins when two layers share a name. Empty text is refused up
// front because it would otherwise match the first unnamed slot, which is 1 with the default
// names.
int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (!name.empty()) {
        for (int i = 0; i < kLayerCount; ++i) {
            if (names_[i] == name) return i;
        }
    }
    Log::Warning("Physics: unknown layer name '" + std::string(name) + "'");
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) const {
    if (!IsLayerIndex(layer)) return {};
    return names_[layer];
}

void PhysicsLayers::SetLayerName(int layer, std::string_view name) {
    if (!IsLayerIndex(layer)) {
        Log::Warning("Physics: layer index " + std::to_string(layer) + " is out of range 0..31");
        return;
    }
    names_[layer] = std::string(name);
    ++version_;
}

// Sets one bit per known name: with the default names, "Player" (8) and "Obstacle" (14) give
// 0x4100. An empty list, or one with only unknown names, gives 0.
LayerBits PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerBits mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

LayerBits PhysicsLayers::GetMaskOfLayers(std::initializer_list<int> layers) {
    LayerBits mask = 0;
    for (int layer : layers) {
        if (IsLayerIndex(layer)) {
            mask |= 1u << layer;
        } else {
            Log::Warning("Physics: layer index " + std::to_string(layer) + " left out of a mask");
        }
    }
    return mask;
}

// An index out of range interacts with nothing and is not logged. Argument order does not matter,
// as SetCollision writes both halves of the matrix.
bool PhysicsLayers::ShouldCollide(int layerA, int layerB) const {
    if (!IsLayerIndex(layerA) || !IsLayerIndex(layerB)) return false;
    return (matrix_[layerA] >> layerB) & 1u;
}

// Each pair is stored twice, and both bits must change together to keep the matrix symmetric.
// Separating 8 and 14 clears bit 14 in row 8 and bit 8 in row 14; for a layer paired with itself
// the two are the same bit. The version rises even if the bits already had the wanted value.
void PhysicsLayers::SetCollision(int layerA, int layerB, bool interact) {
    if (!IsLayerIndex(layerA) || !IsLayerIndex(layerB)) {
        Log::Warning("Physics: collision matrix edit with a layer out of range 0..31 ignored");
        return;
    }
    if (interact) {
        matrix_[layerA] |= 1u << layerB;
        matrix_[layerB] |= 1u << layerA;
    } else {
        matrix_[layerA] &= ~(1u << layerB);
        matrix_[layerB] &= ~(1u << layerA);
    }
    ++version_;
}

LayerBits PhysicsLayers::GetCollisionMask(int layer) const {
    return IsLayerIndex(layer) ? matrix_[layer] : 0u;
}

void PhysicsLayers::ResetMatrix() {
    matrix_.fill(kAllLayers);
    ++version_;
}

// Applies names, then rows, then ignores, each building on the one before. An empty object is
// valid and changes nothing but the version.
bool PhysicsLayers::LoadMatrixFromJson(std::string_view text) {
    const BoundedJsonResult parsed = ParseBoundedJson(text);
    if (!parsed.ok() || !parsed.value.is_object()) {
        Log::Error("Physics: layer matrix is not a JSON object" +
                   (parsed.ok() ? "" : " (" + parsed.error + ")") + "; matrix unchanged");
        return false;
    }
    const nlohmann::json& doc = parsed.value;
    const auto layersIt = doc.find("layers");
    const auto collisionsIt = doc.find("collisions");
    const auto ignoreIt = doc.find("ignore");
    // All sections are type-checked before any is applied, so a wrong type in the last one rejects
    // the document as a whole.
    if ((layersIt != doc.end() && !layersIt->is_object()) ||
        (collisionsIt != doc.end() && !collisionsIt->is_object()) ||
        (ignoreIt != doc.end() && !ignoreIt->is_array())) {
        Log::Error(
            "Physics: layer matrix needs 'layers' and 'collisions' objects and an 'ignore' array; "
            "matrix unchanged");
        return false;
    }

    // Work on a copy so a half-applied file never leaves a mixed matrix.
    PhysicsLayers next = *this;
    // Names come first because the rows and ignore pairs below are looked up through them, so a
    // file can name a layer and use it at once.
    if (layersIt != doc.end()) {
        for (const auto& [key, value] : layersIt->items()) {
            int index = -1;
            try {
                std::size_t used = 0;
                index = std::stoi(key, &used);
                // stoi stops at the first character it cannot use: "12x" yields 12 with used at 2,
                // and comparing that with the key's length of 3 rejects it. Keys without a number,
                // or too large for an int, throw instead.
                if (used != key.size()) index = -1;
            } catch (const std::exception&) {
                index = -1;
            }
            if (!IsLayerIndex(index) || !value.is_string()) {
                Log::Error("Physics: layer matrix entry 'layers." + key +
                           "' needs an index 0..31 and a name");
                continue;
            }
            next.names_[index] = value.get<std::string>();
        }
    }
    if (collisionsIt != doc.end()) {
        for (const auto& [rowName, row] : collisionsIt->items()) {
            const int layer = next.NameToLayer(rowName);
            if (layer < 0 || !row.is_array()) {
                Log::Error("Physics: layer matrix row '" + rowName + "' skipped");
                continue;
            }
            // Emptying the row first is what makes the list exact. As SetCollision is symmetric,
            // this also clears the layer's bit in the other rows, so where two rows share a pair,
            // the one handled later decides it.
            for (int other = 0; other < kLayerCount; ++other)
                next.SetCollision(layer, other, false);
            for (const auto& entry : row) {
                const int other = entry.is_string() ? next.NameToLayer(entry.get<std::string>()) : -1;
                if (other < 0) {
                    Log::Error("Physics: layer matrix row '" + rowName + "' has an unknown entry " +
                               entry.dump());
                    continue;
                }
                next.SetCollision(layer, other, true);
            }
        }
    }
    // Runs after the rows so that it can take away pairs they have just allowed. ["Player",
    // "Player"] stops that layer from interacting with itself.
    if (ignoreIt != doc.end()) {
        for (const auto& pair : *ignoreIt) {
            const bool shaped =
                pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
            const int a = shaped ? next.NameToLayer(pair[0].get<std::string>()) : -1;
            const int b = shaped ? next.NameToLayer(pair[1].get<std::string>()) : -1;
            if (a < 0 || b < 0) {
                Log::Error("Physics: layer matrix ignore entry " + pair.dump() + " skipped");
                continue;
            }
            next.SetCollision(a, b, false);
        }
    }
    // The edits above raised the copy's version many times; this makes the whole load count as one
    // change. From version 5 it ends at 6, still different from what the server last applied.
    next.version_ = version_ + 1;
    *this = std::move(next);
    return true;
}

}  // namespace engine
