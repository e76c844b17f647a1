// Resources: the packaged content folder (content/): read a file, list a folder, and the prefab
// library that turns prefab files into templates. Paths are relative to the content root and may
// not leave it. Depends on PrefabLibrary.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/PrefabLibrary.h"

namespace engine {

class GameObject;

class Resources {
public:
    // The content root: --content-dir, else the folder beside the executable, else the source tree's.
    static void SetContentRoot(std::string root);
    static const std::string& contentRoot();

    // Text of "levels/set1.json"; nothing (logged) when missing or outside the root.
    static std::optional<std::string> ReadText(const std::string& relativePath);
    static bool Exists(const std::string& relativePath);
    // Relative paths of the files in a folder (recursive), sorted, optionally of one extension.
    static std::vector<std::string> ListFolder(const std::string& relativeFolder,
                                               const std::string& extension = "");

    // The template of "prefabs/ball" (file prefabs/ball.json).
    static GameObject* Load(const std::string& path);
    // Every prefab of a folder, in path order.
    static std::vector<GameObject*> LoadAll(const std::string& folder);
    static PrefabLibrary& Prefabs();
    // A new library (a new world: templates live in a world).
    static void ResetPrefabs();

private:
    static std::optional<std::string> Resolve(const std::string& relativePath);
};

}  // namespace engine
