// BinaryPrefs: the lazily opened second store.
#include "game/meta/BinaryPrefs.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/PreferenceStore.h"

namespace drapa {

namespace {
// Serves float preferences from one store kept in a function-local static. Every Get, Set and Has
// call goes through Store(), which compares the current data folder with the one the open store
// was made for and reopens when they differ.
struct Opened {
    std::string folder;
    std::unique_ptr<engine::PreferenceStore> store;
};

Opened& State() {
    static Opened opened;
    return opened;
}

engine::PreferenceStore& Store() {
    Opened& s = State();
    const std::string& folder = engine::Application::persistentDataPath();
    if (!s.store || s.folder != folder) {
        // The old store is destroyed before its successor is built, so the two never overlap.
        s.store.reset();
        s.folder = folder;
        s.store = folder.empty() ? std::make_unique<engine::PreferenceStore>()
                                 : std::make_unique<engine::PreferenceStore>(std::filesystem::path(folder) /
                                                                             std::string(BinaryPrefs::kFileName));
    }
    return *s.store;
}
}  // namespace

float BinaryPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

void BinaryPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

bool BinaryPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void BinaryPrefs::Close() {
    // The remembered folder stays; the null pointer alone makes the next Store() call reopen.
    State().store.reset();
}

}  // namespace drapa
