// PreferenceStore: in-memory entries mirrored to one JSON file by whole-file atomic replacement.
// A store of ~100 keys is a few kilobytes, so rewriting it per write is cheaper than any journal
// and keeps the file readable by hand. POSIX file calls (open, fsync, rename), present on Android.
#include "engine/runtime/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string DescribeErrno() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable: the new name lives in the folder's own blocks.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path TemporaryPath(const fs::path& file) {
    fs::path tmp = file;
    tmp += ".tmp";
    return tmp;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
    if (unsynced_ || behindDisk_) Save();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("PreferenceStore: refused a non-finite float for key \"" + std::string(key) +
                     "\"; the old value stays");
        return;
    }
    Store(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!IsStorableText(value)) {
        Log::Warning("PreferenceStore: refused text that is not UTF-8 for key \"" + std::string(key) +
                     "\"; the old value stays");
        return;
    }
    Store(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    WriteFile(false);
}

void PreferenceStore::DeleteAll() {
    if (entries_.empty() && !behindDisk_) return;
    entries_.clear();
    WriteFile(false);
}

bool PreferenceStore::Save() { return WriteFile(true); }

void PreferenceStore::Store(std::string_view key, PreferenceValue value) {
    if (!IsStorableText(key)) {
        Log::Warning("PreferenceStore: refused a key that is not UTF-8; nothing written");
        return;
    }
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Setting what is already on disk is a no-op; the game sets the same flags every frame.
        if (it->second == value && !behindDisk_) return;
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    WriteFile(false);
}

bool PreferenceStore::WriteFile(bool durable) {
    if (file_.empty()) return true;
    const std::string text = FormatPreferences(entries_);
    const fs::path tmp = TemporaryPath(file_);
    const auto fail = [&](std::string_view step) {
        Log::Error("PreferenceStore: could not " + std::string(step) + " " + tmp.string() + ": " +
                   DescribeErrno() + "; the store stays in memory and is written again on the next change");
        ::unlink(tmp.c_str());
        behindDisk_ = true;
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    if (!WriteAll(fd, text)) {
        ::close(fd);
        return fail("write");
    }
    // Without this fsync a power cut could rename an empty file over the old store.
    if (durable && ::fsync(fd) != 0) {
        ::close(fd);
        return fail("sync");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
    if (durable) SyncFolder(file_.parent_path());
    behindDisk_ = false;
    unsynced_ = !durable;
    return true;
}

void PreferenceStore::Load() {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) Log::Error("PreferenceStore: could not create " + folder.string() + ": " + ec.message());
    }
    if (!fs::exists(file_, ec)) return;

    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        Log::Error("PreferenceStore: could not read " + file_.string() + "; starting from defaults");
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    in.close();

    PreferenceParseResult parsed = ParsePreferences(text);
    if (!parsed.ok()) {
        MoveAside(text.empty() ? "empty file" : parsed.error, "starting from defaults");
        return;
    }
    entries_ = std::move(parsed.entries);
    if (!parsed.rejectedKeys.empty()) {
        std::string keys;
        for (const auto& key : parsed.rejectedKeys) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        // Keep the original for inspection, and the readable keys in a clean store.
        MoveAside("values of no store type for " + keys, "keeping the other keys");
        Save();
    }
}

void PreferenceStore::MoveAside(std::string_view reason, std::string_view consequence) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) || n >= 1000) break;
    }
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
        Log::Error("PreferenceStore: " + file_.string() + " is corrupt (" + std::string(reason) +
                   ") and could not be moved aside: " + DescribeErrno() + "; " + std::string(consequence));
        return;
    }
    Log::Warning("PreferenceStore: " + file_.string() + " is corrupt (" + std::string(reason) + "); moved to " +
                 aside.string() + ", " + std::string(consequence));
}

namespace {
// Leaked on purpose: a store destroyed among other statics at exit could log into a dead logger.
// The application calls Save() at quit instead.
std::unique_ptr<PreferenceStore>& GlobalSlot() {
    static auto* slot = new std::unique_ptr<PreferenceStore>(std::make_unique<PreferenceStore>());
    return *slot;
}
}  // namespace

PreferenceStore& PreferenceStore::Global() { return *GlobalSlot(); }

std::unique_ptr<PreferenceStore> PreferenceStore::ReplaceGlobal(std::unique_ptr<PreferenceStore> store) {
    if (!store) store = std::make_unique<PreferenceStore>();
    GlobalSlot().swap(store);
    return store;
}

}  // namespace engine
