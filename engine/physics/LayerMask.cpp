// LayerMask: name lookups against the running PhysicsSystem's layers, and the prefab field codec.
// Depends on the PhysicsSystem.
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Resolves layer names and reads masks from prefab JSON. Names go through Layers(), which picks
// the table anew on each call, so a lookup made before a system runs uses the defaults and may
// differ from a later one.
const PhysicsLayers& LayerMask::Layers() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) return system->server().GetLayers();
    static const PhysicsLayers defaults;
    return defaults;
}

int LayerMask::NameToLayer(std::string_view name) {
    return Layers().NameToLayer(name);
}
std::string_view LayerMask::LayerToName(int layer) {
    return Layers().LayerToName(layer);
}
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return Layers().GetMask(names);
}

// The mask is written only once the whole value is accepted; after an error it keeps what it held.
void FieldCodec<LayerMask>::Load(LayerMask& mask, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<std::int64_t>() >= 0)) {
        const auto value = j.get<std::uint64_t>();
        // 4294967295 still fits the 32 bits; 4294967296 falls through to the error at the end.
        if (value <= 0xFFFFFFFFull) {
            mask.value = static_cast<LayerBits>(value);
            return;
        }
    }
    if (j.is_number_integer() && j.get<std::int64_t>() == -1) {
        mask.value = PhysicsLayers::kAllLayers;  // "everything", as editors write it
        return;
    }
    if (j.is_array()) {
        // Layers 0 and 3 give 1 | 8 = 9, and an empty list gives 0.
        LayerBits bits = 0;
        for (const auto& entry : j) {
            const int layer = entry.is_string() ? LayerMask::NameToLayer(entry.get<std::string>()) : -1;
            if (layer < 0) {
                ctx.Error("unknown layer " + entry.dump());
                return;
            }
            bits |= 1u << layer;
        }
        mask.value = bits;
        return;
    }
    ctx.Error("expected a layer mask: a number 0..4294967295, -1, or a list of layer names");
}

}  // namespace engine
