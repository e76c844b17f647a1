// RenderAssets: built-in meshes are made once and kept for the run, like the engine's primitives.
#include "engine/render/RenderAssets.h"

#include <algorithm>

#include "engine/render/MeshLods.h"
#include "engine/render/MeshShapes.h"

namespace engine {

namespace {

// The map is a function-local static, so it exists from the first call on, even when another
// file's static initialiser registers a mesh before main. Its shared pointers keep each entry
// alive until that entry is replaced.
std::unordered_map<std::string, std::shared_ptr<const Mesh>>& Meshes() {
    static std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes;
    return meshes;
}

// Builds a new mesh on each call; sharing comes from Find, which stores the result under its name.
// Names are matched exactly, including case.
std::shared_ptr<const Mesh> MakeBuiltIn(std::string_view name) {
    Mesh mesh;
    if (name == "Sphere")
        mesh = MakeSphere();
    else if (name == "Cube")
        mesh = MakeCube();
    else if (name == "Cylinder")
        mesh = MakeCylinder();
    else if (name == "Plane")
        mesh = MakePlane();
    else if (name == "Quad")
        mesh = MakePlane(1.0f, 1.0f, 1, 1);
    else if (name == "Icosahedron")
        mesh = MakeIcosahedron(0.5f, 1);
    else if (name == "RoundedCube")
        mesh = MakeRoundedCube();
    else if (name == "SpikyStar")
        mesh = MakeSpikyStar();
    else if (name == "Ring")
        mesh = MakeRing();
    else
        return nullptr;
    mesh.name = std::string(name);
    auto made = std::make_shared<const Mesh>(std::move(mesh));
    if (name == "Sphere") MeshLods::Register(made, MakeSphereLods());
    return made;
}

}  // namespace

// An existing entry of that name is replaced, while components that already hold the old mesh keep
// it. Because Find looks in the map first, registering "Cube" before or after its first use
// overrides the built-in shape from then on.
void MeshLibrary::Register(const std::string& name, std::shared_ptr<const Mesh> mesh) {
    Meshes()[name] = std::move(mesh);
}

// A built-in shape is stored once made, so later calls return the same pointer and the renderer
// uploads it once. Unknown names are not stored.
std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
    auto it = Meshes().find(std::string(name));
    if (it != Meshes().end()) return it->second;
    std::shared_ptr<const Mesh> made = MakeBuiltIn(name);
    if (made) Meshes()[std::string(name)] = made;
    return made;
}

// Linear search by address, not by content: an equal copy of a registered mesh has no name here. A
// mesh registered under two names gives whichever the unordered map reaches first.
std::string MeshLibrary::NameOf(const Mesh* mesh) {
    for (const auto& [name, m] : Meshes())
        if (m.get() == mesh) return name;
    return {};
}

// Takes a key at each time where either the colour or the alpha has one. Colour keys at 0 and 1
// with alpha keys at 0, 0.5 and 1 give three keys: 0, 0.5 and 1.
std::vector<GradientKey> ToGradientKeys(const Gradient& gradient) {
    std::vector<float> times;
    for (const GradientColorKey& k : gradient.colorKeys)
        times.push_back(k.time);
    for (const GradientAlphaKey& k : gradient.alphaKeys)
        times.push_back(k.time);
    std::sort(times.begin(), times.end());
    // unique removes only neighbouring equals, so the sort must come first; it also gives
    // EvaluateGradient the ascending order it needs.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<GradientKey> keys;
    for (float t : times)
        keys.push_back({t, gradient.Evaluate(t).ToVec4()});
    return keys;
}

namespace {
// JSON null clears the field. A value of the wrong type or an unknown name reports an error
// through the context and leaves the field as it was.
template <class Library, class T>
void LoadByName(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx, const char* what) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error(std::string("expected a ") + what + " name");
        return;
    }
    auto found = Library::Find(j.get<std::string>());
    if (!found) {
        ctx.Error(std::string("unknown ") + what + " \"" + j.get<std::string>() + "\"");
        return;
    }
    out = found;
}
}  // namespace

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Save(const std::shared_ptr<Material>& m, SaveContext&) {
    if (!m) return nullptr;
    std::string name = MaterialLibrary::NameOf(m.get());
    // An unregistered material is written under its own name, which loads back only if the library
    // knows that name at load time.
    return name.empty() ? nlohmann::json(m->GetName()) : nlohmann::json(name);
}
void FieldCodec<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& m, const nlohmann::json& j,
                                                 LoadContext& ctx) {
    LoadByName<MaterialLibrary>(m, j, ctx, "material");
}

nlohmann::json FieldCodec<std::shared_ptr<const Mesh>>::Save(const std::shared_ptr<const Mesh>& m,
                                                             SaveContext&) {
    if (!m) return nullptr;
    std::string name = MeshLibrary::NameOf(m.get());
    return name.empty() ? nlohmann::json(m->name) : nlohmann::json(name);
}
void FieldCodec<std::shared_ptr<const Mesh>>::Load(std::shared_ptr<const Mesh>& m, const nlohmann::json& j,
                                                   LoadContext& ctx) {
    LoadByName<MeshLibrary>(m, j, ctx, "mesh");
}

nlohmann::json FieldCodec<std::shared_ptr<const Image>>::Save(const std::shared_ptr<const Image>& m,
                                                              SaveContext&) {
    if (!m) return nullptr;
    return SpriteLibrary::NameOf(m.get());
}
void FieldCodec<std::shared_ptr<const Image>>::Load(std::shared_ptr<const Image>& m, const nlohmann::json& j,
                                                    LoadContext& ctx) {
    LoadByName<SpriteLibrary>(m, j, ctx, "sprite");
}

}  // namespace engine
