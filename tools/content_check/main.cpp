// drapa-content-check: loads every file under the content folder the way the game does and fails
// (exit 1) on any error, naming the file, the object path and the field.
//   drapa-content-check [CONTENT_DIR]
// With --play it plays every level template instead (tools/content_check/PlayCheck.h):
//   drapa-content-check --play [--thorough] [--set NAME]... [-j N] [--drapa PATH] CONTENT_DIR
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/EngineSystems.h"
#include "app/GameTypes.h"
#include "tools/content_check/PlayCheck.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialFiles.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/SceneManager.h"
#include "game/generation/LevelProvider.h"

namespace {

// Folders whose files are node trees (prefabs, UI layouts); scenes hold a list of them.
const char* const kNodeFolders[] = {"prefabs", "ui"};

int CheckJsonOnly(const std::string& file) {
    auto text = engine::Resources::ReadText(file);
    if (!text || nlohmann::json::parse(*text, nullptr, false).is_discarded()) {
        engine::Log::Error(file + ": not valid JSON");
        return 1;
    }
    return 0;
}

// A level list that loads clean but holds no template makes no level at all.
int CheckLevelLists(const std::string& file, const engine::GameObject* root) {
    int errors = 0;
    for (const drapa::LevelProvider* list : root->GetComponentsInChildren<drapa::LevelProvider>(true)) {
        bool any = false;
        for (const auto& level : list->levels)
            any = any || bool(level);
        for (const auto& special : list->specialLevels)
            any = any || bool(special.Template);
        if (any) continue;
        engine::Log::Error(file + ": object '" + list->gameObject()->name() + "', LevelProvider: no level template");
        ++errors;
    }
    return errors;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (std::find(args.begin(), args.end(), "--play") != args.end())
        return drapa::tools::PlayCheckMain(args, argv[0]);
    static const char kUsage[] =
        "usage: drapa-content-check [CONTENT_DIR]\n"
        "         loads every content file and reports the ones that do not load\n"
        "       drapa-content-check --play [--thorough] [--set NAME]... [-j N] [--drapa PATH]\n"
        "                           [--work-dir DIR] CONTENT_DIR\n"
        "         plays every level template of each set (or of the named sets: classic, harder,\n"
        "         shorter, vertical, bonus, pingpong) headless with the bot's best and worst line,\n"
        "         seed 3 (--thorough: seeds 3, 5, 8, 13), N games at a time; fails naming set and\n"
        "         template when the best line loses, the worst line wins, a level runs under 15 s or\n"
        "         over 90 s of game time, or a warning or error is logged\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (argc == 2) engine::Resources::SetContentRoot(argv[1]);
    drapa::app::RegisterAllTypes();
    engine::World world;
    // Clip names and layer names in content resolve against the engine's systems, as in the game.
    drapa::app::EngineSystems systems({true, false});
    int errors = 0;
    int files = 0;
    // Materials first: prefabs name them.
    for (const std::string& file : engine::Resources::ListFolder("materials", ".json")) {
        ++files;
        auto text = engine::Resources::ReadText(file);
        if (!text || !engine::LoadMaterialText(file.substr(10, file.size() - 15), *text, file)) ++errors;
    }
    auto& prefabs = engine::Resources::Prefabs();
    for (const char* folder : kNodeFolders) {
        for (const std::string& file : engine::Resources::ListFolder(folder, ".json")) {
            ++files;
            prefabs.Get(file);
        }
    }
    std::vector<std::string> scenes;
    for (const std::string& file : engine::Resources::ListFolder("scenes", ".json"))
        scenes.push_back(file.substr(0, file.size() - 5));
    engine::SceneManager::SetBuildScenes(scenes);
    for (int i = 0; i < int(scenes.size()); ++i) {
        ++files;
        if (!engine::SceneManager::LoadSceneImmediate(i)) ++errors;
    }
    for (const char* folder : {"prefabs", "levels"})
        for (const std::string& file : engine::Resources::ListFolder(folder, ".json"))
            if (const engine::GameObject* root = prefabs.Get(file.substr(0, file.size() - 5)))
                errors += CheckLevelLists(file, root);
    errors += int(prefabs.errors().size());
    for (const std::string& file : engine::Resources::ListFolder("", ".json")) {
        bool seen = file.rfind("scenes/", 0) == 0 || file.rfind("materials/", 0) == 0;
        for (const char* folder : kNodeFolders)
            seen = seen || file.rfind(std::string(folder) + "/", 0) == 0;
        if (seen) continue;
        ++files;
        errors += CheckJsonOnly(file);
    }
    std::printf("drapa-content-check: %d files in %s, %d errors\n", files,
                engine::Resources::contentRoot().c_str(), errors);
    return errors == 0 ? 0 : 1;
}
