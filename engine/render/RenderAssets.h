// RenderAssets: named materials, meshes and sprite images shared by every renderer that names them,
// so one prefab's thousand balls share one material (and one draw call). Components hold them as
// shared pointers; in prefab files they are written by name. Built-in meshes ("Sphere", "Cube",
// "Cylinder", "Plane", "Quad", "Icosahedron", "RoundedCube", "SpikyStar", "Ring") are made on first
// use. Depends on Material, Mesh, Image, MeshShapes and the core's FieldCodec.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace engine {

template <class T>
class AssetLibrary {
public:
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        Map()[name] = std::move(asset);
    }
    static std::shared_ptr<T> Find(std::string_view name) {
        auto it = Map().find(std::string(name));
        return it != Map().end() ? it->second : nullptr;
    }
    // The name an asset was registered under; empty for a private one (a renderer's own copy).
    static std::string NameOf(const T* asset) {
        for (const auto& [name, a] : Map())
            if (a.get() == asset) return name;
        return {};
    }
    static void Clear() { Map().clear(); }

private:
    static std::unordered_map<std::string, std::shared_ptr<T>>& Map() {
        static std::unordered_map<std::string, std::shared_ptr<T>> map;
        return map;
    }
};

using MaterialLibrary = AssetLibrary<Material>;
using SpriteLibrary = AssetLibrary<const Image>;

struct MeshLibrary {
    static void Register(const std::string& name, std::shared_ptr<const Mesh> mesh);
    // Registered meshes first, then the built-in shapes; null for an unknown name.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    static std::string NameOf(const Mesh* mesh);
};

// The editor's gradient as keys for the trail and particle code; exact for its linear blend.
std::vector<GradientKey> ToGradientKeys(const Gradient& gradient);

// Prefab fields: materials and meshes are saved and loaded by name; Instantiate shares them, as
// copying a prefab shares its material assets.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static nlohmann::json Save(const std::shared_ptr<Material>& m, SaveContext&);
    static void Load(std::shared_ptr<Material>& m, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, CopyContext&) {
        d = s;
    }
};

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static nlohmann::json Save(const std::shared_ptr<const Mesh>& m, SaveContext&);
    static void Load(std::shared_ptr<const Mesh>& m, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<const Mesh>& s, std::shared_ptr<const Mesh>& d, CopyContext&) {
        d = s;
    }
};

template <>
struct FieldCodec<std::shared_ptr<const Image>> {
    static nlohmann::json Save(const std::shared_ptr<const Image>& m, SaveContext&);
    static void Load(std::shared_ptr<const Image>& m, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<const Image>& s, std::shared_ptr<const Image>& d, CopyContext&) {
        d = s;
    }
};

}  // namespace engine
