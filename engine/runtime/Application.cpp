// Application: the data folder's location and creation.
#include "engine/runtime/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

// Finds the data folder from the environment, creates it when a path is set, and restores the run
// state for tests. The first read of an empty path sets the default, so an override should come
// before it.
std::string Application::DefaultDataPath() {
    // An empty variable counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/drapa";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/drapa";
    return "drapa-data";
}

const std::string& Application::persistentDataPath() {
    if (dataPath_.empty()) SetPersistentDataPath(DefaultDataPath());
    return dataPath_;
}

void Application::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Application: cannot create the data folder '" + path + "': " + ec.message());
    // Stored even when creation failed, so later reads do not retry.
    dataPath_ = std::move(path);
}

void Application::ResetForTests() {
    platform_ = RuntimePlatform::Desktop;
    targetFrameRate_ = -1;
    quitRequested_ = false;
    exitStatus_ = 0;
    paused_ = false;
    focused_ = true;
}

}  // namespace engine
