// Resources: content files on disk.
#include "engine/runtime/Resources.h"
#include "SourceDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Turns content-relative paths into files under one root folder and keeps the single prefab
// library that reads through it. Reads, existence checks and listings pass through Resolve first;
// the library gets its text from ReadText by way of the callback set in ResetPrefabs. The root is
// found on first use unless one was set, and setting it replaces the library, so templates built
// from the old folder are not mixed with the new one.
std::string gRoot;
std::unique_ptr<PrefabLibrary> gPrefabs;

// Walks up from the executable's folder: for /proj/build/bin/app it tries
// /proj/build/bin/content/scenes, then /proj/build/content/scenes, then /proj/content/scenes.
// Asking for the scenes subfolder keeps an unrelated folder named content from matching.
std::string FindDefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path())
            if (fs::is_directory(dir / "content" / "scenes", ec)) return (dir / "content").string();
    }
#ifdef DRAPA_SOURCE_DIR
    return std::string(DRAPA_SOURCE_DIR) + "/content";
#else
    return "content";
#endif
}
}  // namespace

void Resources::SetContentRoot(std::string root) {
    gRoot = std::move(root);
    ResetPrefabs();
}

const std::string& Resources::contentRoot() {
    // An empty root means not searched yet, so setting an empty root brings the search back on the
    // next call.
    if (gRoot.empty()) gRoot = FindDefaultRoot();
    return gRoot;
}

std::optional<std::string> Resources::Resolve(const std::string& relativePath) {
    fs::path rel(relativePath);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    // Compares whole path components, so "levels/../a.json" is refused while a file named
    // "a..b.json" passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return (fs::path(contentRoot()) / rel).string();
}

std::optional<std::string> Resources::ReadText(const std::string& relativePath) {
    auto full = Resolve(relativePath);
    if (!full) {
        Log::Error("Resources: refused path '" + relativePath + "' (must stay inside the content folder)");
        return std::nullopt;
    }
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Resources::Exists(const std::string& relativePath) {
    auto full = Resolve(relativePath);
    std::error_code ec;
    return full && fs::is_regular_file(*full, ec);
}

std::vector<std::string> Resources::ListFolder(const std::string& relativeFolder,
                                               const std::string& extension) {
    std::vector<std::string> out;
    // Resolve refuses an empty path, so the root itself is asked for as ".".
    auto full = Resolve(relativeFolder.empty() ? "." : relativeFolder);
    std::error_code ec;
    if (!full || !fs::is_directory(*full, ec)) return out;
    const fs::path root(contentRoot());
    // With an error code instead of exceptions, a failure to open or step ends the walk and the
    // files found so far are returned.
    for (auto it = fs::recursive_directory_iterator(*full, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (!extension.empty() && it->path().extension() != extension) continue;
        out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order is unspecified; sorting gives LoadAll the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

PrefabLibrary& Resources::Prefabs() {
    if (!gPrefabs) ResetPrefabs();
    return *gPrefabs;
}

void Resources::ResetPrefabs() {
    // Taken from the old library before it is replaced, since the handlers would be lost with it.
    // The first call has none to carry over.
    auto layerResolver = gPrefabs ? gPrefabs->layerResolver() : PrefabLibrary::LayerResolver{};
    auto failureHandler = gPrefabs ? gPrefabs->fileFailureHandler() : PrefabLibrary::FileFailureHandler{};
    gPrefabs = std::make_unique<PrefabLibrary>([](const std::string& p) { return ReadText(p); });
    if (layerResolver) gPrefabs->SetLayerResolver(layerResolver);
    if (failureHandler) gPrefabs->SetFileFailureHandler(failureHandler);
}

GameObject* Resources::Load(const std::string& path) {
    return Prefabs().Get(path);
}

std::vector<GameObject*> Resources::LoadAll(const std::string& folder) {
    std::vector<GameObject*> out;
    for (const std::string& file : ListFolder(folder, ".json"))
        if (GameObject* go = Prefabs().Get(file)) out.push_back(go);
    return out;
}

}  // namespace engine
