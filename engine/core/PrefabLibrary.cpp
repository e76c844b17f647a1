// PrefabLibrary: node trees to template objects, with located errors.
#include "engine/core/PrefabLibrary.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/BoundedJson.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The keys Props accepts without an error. "prefab", "components" and "children" are listed
// although Props does nothing with them, because Node handles those. A new key needs an entry here
// as well as its handling, or it is reported as unknown.
const std::set<std::string, std::less<>> kNodeKeys = {
    "name", "prefab", "active", "tag", "layer", "position", "rotation", "scale", "components", "children"};

// Levels of objects below a template root, counted without recursion.
int HeightOf(GameObject& root) {
    int height = 0;
    // The root counts as level 1, so a lone object has height 1 and a root with a child and a
    // grandchild has height 3.
    std::vector<std::pair<Transform*, int>> stack = {{root.transform(), 1}};
    while (!stack.empty()) {
        auto [t, depth] = stack.back();
        stack.pop_back();
        height = std::max(height, depth);
        for (Transform* child : t->children())
            stack.push_back({child, depth + 1});
    }
    return height;
}

// Builds the object tree of a single document: Node creates or copies an object, then runs Props,
// Components and itself for the children. It holds only references, so the library, the resolver
// and the context must outlive it.
struct Builder {
    PrefabLibrary& library;
    const PrefabLibrary::LayerResolver& layers;
    LoadContext& ctx;
    bool tooDeep = false;

    // One error per file: a runaway nesting would otherwise report every level of it.
    void TooDeep() {
        if (tooDeep) return;
        tooDeep = true;
        ctx.Error("objects nest deeper than " + std::to_string(PrefabLibrary::kMaxObjectDepth) +
                  " levels; the deeper ones are left out");
    }

    // nlohmann::json iterates object keys in sorted order, so properties are applied
    // alphabetically, whatever order the text has. A bad key or value adds an error and the loop
    // goes on with the next key.
    void Props(GameObject& go, const nlohmann::json& node) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            FieldScope scope(ctx, key);
            const nlohmann::json& v = it.value();
            if (!kNodeKeys.count(key)) {
                ctx.Error("unknown node key");
            } else if (key == "name") {
                // Node has already applied a string name, so that error paths carry it; what this
                // branch adds is the error for a name that is not a string.
                if (v.is_string()) {
                    go.SetName(v.get<std::string>());
                } else {
                    ctx.Error("expected a string");
                }
            } else if (key == "active") {
                bool active = true;
                FieldCodec<bool>::Load(active, v, ctx);
                World::Current().SetObjectActive(go, active);
            } else if (key == "tag") {
                std::string tag = go.tag();
                FieldCodec<std::string>::Load(tag, v, ctx);
                go.SetTag(tag);
            } else if (key == "layer") {
                // The range is checked on the 64-bit value before narrowing to int, so 4294967296
                // is refused instead of wrapping to layer 0. A float such as 8.0 is not an integer
                // here and ends in the error below.
                if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() < 32) {
                    go.SetLayer(int(v.get<std::int64_t>()));
                } else if (v.is_string()) {
                    // Without a resolver the only name known is "Default", as layer 0. A negative
                    // result means the name is unknown, and the object keeps its layer.
                    int layer =
                        layers ? layers(v.get<std::string>()) : (v.get<std::string>() == "Default" ? 0 : -1);
                    if (layer < 0) {
                        ctx.Error("unknown layer '" + v.get<std::string>() + "'");
                    } else {
                        go.SetLayer(layer);
                    }
                } else {
                    ctx.Error("expected a layer name or an index 0..31");
                }
            } else if (key == "position") {
                // Loading starts from the current value, which on a prefab copy is the placement
                // taken over from the template.
                glm::vec3 p = go.transform()->localPosition();
                FieldCodec<glm::vec3>::Load(p, v, ctx);
                go.transform()->SetLocalPosition(p);
            } else if (key == "rotation") {
                glm::quat q = go.transform()->localRotation();
                FieldCodec<glm::quat>::Load(q, v, ctx);
                go.transform()->SetLocalRotation(q);
            } else if (key == "scale") {
                glm::vec3 s = go.transform()->localScale();
                FieldCodec<glm::vec3>::Load(s, v, ctx);
                go.transform()->SetLocalScale(s);
            }
        }
    }

    // Each bad entry is reported and skipped, so the remaining components are still built.
    void Components(GameObject& go, const nlohmann::json& list) {
        if (!list.is_array()) {
            FieldScope scope(ctx, "components");
            ctx.Error("expected an array of components");
            return;
        }
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                FieldScope scope(ctx, "components");
                ctx.Error("a component needs \"type\": \"<TypeName>\"");
                continue;
            }
            const std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) {
                ctx.typeName.clear();
                ctx.Error("unknown component type '" + typeName + "'");
                continue;
            }
            // On a copy of a prefab, an entry of a type it already has patches that component.
            Component* c = go.GetComponent(*type);
            if (!c) c = go.AddComponent(*type);
            if (!c) {
                ctx.Error("component type '" + typeName + "' cannot be created");
                continue;
            }
            // Set only while this entry's fields load, so errors in them can name the component
            // type; cleared afterwards so that later errors do not carry it.
            ctx.typeName = typeName;
            // The document is const, so the entry is copied; "type" and "enabled" are then removed
            // because they are handled here and LoadFields should see only the component's own
            // fields.
            nlohmann::json fields = entry;
            fields.erase("type");
            if (fields.contains("enabled")) {
                bool enabled = true;
                FieldScope scope(ctx, "enabled");
                FieldCodec<bool>::Load(enabled, fields["enabled"], ctx);
                World::Current().SetComponentEnabled(*c, enabled);
                fields.erase("enabled");
            }
            LoadFields(*type, c, fields, ctx);
            ctx.typeName.clear();
        }
    }

    // Builds one node under parent (or as the file's template root when parent is null).
    // `depth` counts objects from the file's root (1); prefab copies bring their own height.
    GameObject* Node(const nlohmann::json& node, Transform* parent, const std::string& fallbackName, int depth) {
        // A null return leaves out this node and everything under it. The loop over children
        // ignores the result, so siblings are still built.
        if (!node.is_object()) {
            ctx.Error("expected an object node");
            return nullptr;
        }
        if (depth > PrefabLibrary::kMaxObjectDepth) {
            TooDeep();
            return nullptr;
        }
        GameObject* go = nullptr;
        if (node.contains("prefab")) {
            const nlohmann::json& p = node["prefab"];
            // Get may load another file here, which runs a whole nested build with its own context
            // before this node continues.
            GameObject* base = p.is_string() ? library.Get(p.get<std::string>()) : nullptr;
            if (!base) {
                FieldScope scope(ctx, "prefab");
                ctx.Error(p.is_string() ? "no prefab '" + p.get<std::string>() + "'"
                                        : "expected a prefab path");
            } else if (depth - 1 + HeightOf(*base) > PrefabLibrary::kMaxObjectDepth) {
                // The copy's root takes this node's level, so its deepest object lands at depth -
                // 1 + height. At depth 60 a template of height 5 reaches 64 and fits; one of
                // height 6 reaches 65 and is refused.
                TooDeep();
                return nullptr;
            } else {
                CopyContext copy;
                go = CopyHierarchy(*base, parent, true, copy);
            }
        }
        if (!go) {
            // Also reached when the prefab was not found: a plain object takes its place, so the
            // node's other keys and children still load.
            std::string name = node.contains("name") && node["name"].is_string()
                                   ? node["name"].get<std::string>()
                                   : fallbackName;
            go = parent ? World::Current().CreateObject(name, parent) : World::Current().CreateTemplate(name);
        }
        // Parents are built before their children, so the first object to get here is the root of
        // the document.
        if (!ctx.root) ctx.root = go;
        const std::string savedPath = ctx.objectPath;
        // The name must be set before the path is extended, since the path is built from it and
        // the errors below use it.
        if (node.contains("name") && node["name"].is_string()) go->SetName(node["name"].get<std::string>());
        ctx.objectPath = savedPath.empty() ? go->name() : savedPath + "/" + go->name();
        Props(*go, node);
        if (node.contains("components")) Components(*go, node["components"]);
        if (node.contains("children")) {
            const nlohmann::json& kids = node["children"];
            if (!kids.is_array()) {
                FieldScope scope(ctx, "children");
                ctx.Error("expected an array of nodes");
            } else {
                for (const auto& kid : kids)
                    Node(kid, go->transform(), "GameObject", depth + 1);
            }
        }
        // Restored so that the next sibling extends the parent's path, not this node's. The early
        // returns above come before the path changes.
        ctx.objectPath = savedPath;
        return go;
    }
};

// Drops the folders and the last extension: "prefabs/ball.json" gives "ball", "a.b.json" gives
// "a.b". BuildFile uses it to name a root that has no name of its own.
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = stem.rfind('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

}  // namespace

PrefabLibrary::PrefabLibrary(FileReader reader) : reader_(std::move(reader)) {}

// The extension is stripped first, so "prefabs/ball" and "prefabs/ball.json" share one cache
// entry.
GameObject* PrefabLibrary::Get(std::string_view pathIn) {
    std::string path(pathIn);
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    if (auto it = templates_.find(path); it != templates_.end()) {
        // A cached handle that no longer resolves means the template is gone from the current
        // world; the entry is dropped and the file is loaded again.
        if (GameObject* go = World::Current().Resolve(Handle::FromPacked(it->second))) return go;
        templates_.erase(it);
    }
    // A path stays in loading_ while its file is being built, so a request for it from inside that
    // build is a cycle. Returning null ends the recursion, and the node that asked reports its
    // prefab as not found.
    if (loading_.count(path)) {
        std::string line = path + ".json: the prefab contains itself";
        Log::Error(line);
        errors_.push_back(line);
        return nullptr;
    }
    std::optional<std::string> text = reader_ ? reader_(path + ".json") : std::nullopt;
    if (!text) {
        FailFile(path + ".json: no such prefab file");
        return nullptr;
    }
    return LoadFromText(*text, path + ".json");
}

GameObject* PrefabLibrary::LoadFromText(std::string_view text, const std::string& fileName, std::string cachePath) {
    BoundedJsonResult parsed = ParseBoundedJson(text);
    std::string path = cachePath.empty() ? fileName : std::move(cachePath);
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    // Nothing is cached on a parse failure, so a later Get for the path reads the file again.
    if (!parsed.ok()) {
        FailFile(fileName + ": not valid JSON: " + parsed.error);
        return nullptr;
    }
    const nlohmann::json& doc = parsed.value;
    // Must precede BuildFile, whose nodes can call Get for this same path, and be undone after it,
    // or later loads would be taken for cycles.
    loading_.insert(path);
    GameObject* root = BuildFile(doc, fileName);
    loading_.erase(path);
    if (root) templates_[path] = root->handle().Packed();
    return root;
}

GameObject* PrefabLibrary::BuildFile(const nlohmann::json& doc, const std::string& fileName) {
    LoadContext ctx;
    ctx.file = fileName;
    ctx.findTemplate = [this](std::string_view p) { return Get(p); };
    Builder builder{*this, layerResolver_, ctx};
    World::Current().BeginConstruction();
    GameObject* root = builder.Node(doc, nullptr, StemOf(fileName), 1);
    // Run once the whole tree exists, so that deferred work can reach objects that come later in
    // the document than the field that queued it.
    for (auto& resolve : ctx.deferred)
        resolve();
    World::Current().EndConstruction();
    // Appended when the build ends, so errors of files loaded along the way come before this
    // file's own.
    errors_.insert(errors_.end(), ctx.errors.begin(), ctx.errors.end());
    return root;
}

// The line is logged and recorded before the handler runs, so neither is lost if the handler does
// not return.
void PrefabLibrary::FailFile(const std::string& line) {
    Log::Error(line);
    errors_.push_back(line);
    if (fileFailureHandler_) fileFailureHandler_(line);
}

// Takes the path as stored, without ".json"; unlike Get it does not strip the extension. A
// template that has been destroyed gives null, and its entry stays.
GameObject* PrefabLibrary::Find(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : World::Current().Resolve(Handle::FromPacked(it->second));
}

std::string PrefabLibrary::PathOf(const GameObject* templateRoot) const {
    if (!templateRoot) return {};
    // A linear search by packed handle. The generation is part of the comparison, so a new object
    // in a destroyed template's slot does not match the old entry.
    for (const auto& [path, packed] : templates_)
        if (packed == templateRoot->handle().Packed()) return path;
    return {};
}

}  // namespace engine
