// LayerMask: a set of layers as scripts and prefabs write it, with the lookups by name the game uses
// (NameToLayer, GetMask). Names resolve through the running PhysicsSystem's layer table, or the game's
// default table when none runs. In prefab files a mask is a number or a list of layer names.
// Depends on PhysicsLayers and the core's field codecs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

struct LayerMask {
    LayerBits value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(LayerBits bits) : value(bits) {}  // NOLINT: masks and bits mix freely, as in scripts
    constexpr operator LayerBits() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < PhysicsLayers::kLayerCount && ((value >> layer) & 1u) != 0;
    }

    // -1 (logged) for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    // Unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // The layer table names resolve against.
    static const PhysicsLayers& Layers();
};

template <>
struct FieldCodec<LayerMask> {
    static nlohmann::json Save(const LayerMask& mask, SaveContext&) { return mask.value; }
    static void Load(LayerMask& mask, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const LayerMask& src, LayerMask& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
