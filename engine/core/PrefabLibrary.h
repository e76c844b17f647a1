// PrefabLibrary: loads prefab files (JSON node trees) into inactive template objects and keeps
// them by content path ("prefabs/ball"). Errors name the file, the object path and the field; a
// file with errors still yields what could be built, so a broken field costs that field only.
// The library reads through a callback, so it knows nothing of where content lives.
// Depends on World, Reflection, Instantiate, nlohmann-json.
//
// A node:
//   { "name": "Ball", "active": true, "tag": "Ball", "layer": "Ball" or 8,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "BallBehaviour", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <node>, ... ] }
// A node with "prefab": "<path>" starts as a copy of that template; its other keys override.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Transform;

class PrefabLibrary {
public:
    // Returns the text of a content file by path relative to the content folder, or nothing.
    using FileReader = std::function<std::optional<std::string>(const std::string& relativePath)>;
    // Layer index for a layer name, or -1 when there is none.
    using LayerResolver = std::function<int(std::string_view)>;

    // Called with the logged line when a whole file cannot be built (missing, not JSON, nested too
    // deep): the game cannot go on without it, a checker just counts it.
    using FileFailureHandler = std::function<void(const std::string& line)>;

    // Objects deeper below a template root than this are refused; real templates stay under ten.
    static constexpr int kMaxObjectDepth = 64;

    explicit PrefabLibrary(FileReader reader);
    void SetFileFailureHandler(FileFailureHandler handler) { fileFailureHandler_ = std::move(handler); }
    const FileFailureHandler& fileFailureHandler() const { return fileFailureHandler_; }

    void SetLayerResolver(LayerResolver resolver) { layerResolver_ = std::move(resolver); }
    const LayerResolver& layerResolver() const { return layerResolver_; }

    // The template for "prefabs/ball" (file "prefabs/ball.json"), loaded on first use; nullptr when
    // the file is missing or unreadable (logged).
    GameObject* Get(std::string_view path);
    // The template already built for a path, without loading anything.
    GameObject* Find(std::string_view path) const;
    // Builds a template from text; `fileName` names it in errors and, without `cachePath`, becomes
    // its path in the library.
    GameObject* LoadFromText(std::string_view text, const std::string& fileName, std::string cachePath = {});
    // Content path of a template root this library built, else empty.
    std::string PathOf(const GameObject* templateRoot) const;

    // Every error since construction, as logged.
    const std::vector<std::string>& errors() const { return errors_; }
    size_t loadedCount() const { return templates_.size(); }

private:
    GameObject* BuildFile(const nlohmann::json& doc, const std::string& path);
    void FailFile(const std::string& line);

    FileReader reader_;
    LayerResolver layerResolver_;
    FileFailureHandler fileFailureHandler_;
    std::map<std::string, uint64_t, std::less<>> templates_;  // path -> packed handle
    std::set<std::string, std::less<>> loading_;              // cycle guard for prefab-in-prefab
    std::vector<std::string> errors_;
};

}  // namespace engine
