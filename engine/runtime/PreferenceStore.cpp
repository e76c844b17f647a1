// PreferenceStore: in-memory entries mirrored to one file by whole-file atomic replacement. A store
// of ~100 keys is a few kilobytes, so rewriting it per write is cheaper than keeping a journal and
// compacting it. Setters skip the flush to storage (a killed process cannot lose a renamed file);
// Save(), called at pause and quit, pays for it.
#include "engine/runtime/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/runtime/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Far beyond any real store; a bigger file is damage, not something to load into memory.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
constexpr int kMaxAsideCopies = 1000;

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    Load();
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInFolder(const fs::path& dataFolder) {
    return std::make_unique<PreferenceStore>(dataFolder / kFileName);
}

PreferenceStore::~PreferenceStore() {
    if (unflushed_ || behindMemory_) Save();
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

void PreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("PreferenceStore: refused a float that is not finite for key \"" + std::string(key) +
                     "\"; the old value stays");
        return;
    }
    Store(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    WriteFile(false);
}

void PreferenceStore::DeleteAll() {
    if (entries_.empty() && !behindMemory_) return;
    entries_.clear();
    WriteFile(false);
}

bool PreferenceStore::Save() {
    return WriteFile(true);
}

void PreferenceStore::Store(std::string_view key, PreferenceValue value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Setting what the file already holds writes nothing; the game sets the same flags often.
        if (it->second == value && !behindMemory_) return;
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    WriteFile(false);
}

bool PreferenceStore::WriteFile(bool durable) {
    if (file_.empty()) return true;
    const FileWriteResult written =
        AtomicFile::Write(file_, FormatPreferences(entries_),
                          durable ? WriteDurability::PowerLoss : WriteDurability::ProcessKill);
    if (!written.ok()) {
        Log::Error("PreferenceStore: " + written.error +
                   "; the values stay in memory and are written again on the next change");
        behindMemory_ = true;
        return false;
    }
    behindMemory_ = false;
    unflushed_ = !durable;
    return true;
}

void PreferenceStore::Load() {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) Log::Error("PreferenceStore: could not create " + folder.string() + ": " + ec.message());
    }
    // A write that was killed before its rename was never acknowledged; its bytes mean nothing.
    const fs::path leftover = AtomicFile::TemporaryPath(file_);
    if (fs::is_regular_file(fs::symlink_status(leftover, ec))) fs::remove(leftover, ec);

    AtomicFile::ReadResult read = AtomicFile::Read(file_, kMaxFileBytes);
    if (read.missing) return;
    if (!read.ok()) {
        // Starting empty would overwrite the unread file at the first write; keep it aside instead.
        MoveAside(read.error);
        return;
    }
    PreferenceParseResult parsed = ParsePreferences(read.bytes);
    if (!parsed.ok()) {
        MoveAside(parsed.error);
        return;
    }
    entries_ = std::move(parsed.entries);
}

void PreferenceStore::MoveAside(std::string_view reason) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    if (std::rename(file_.c_str(), aside.c_str()) != 0) {
        Log::Error("PreferenceStore: " + file_.string() + " is unusable (" + std::string(reason) +
                   ") and could not be moved to " + aside.string() + ": " + std::strerror(errno) +
                   "; starting from defaults");
        return;
    }
    Log::Error("PreferenceStore: " + file_.string() + " is unusable (" + std::string(reason) +
               "); moved it to " + aside.string() + " and starting from defaults");
}

namespace {
// Leaked on purpose: a store destroyed among other statics at exit could log into a dead logger.
// The application calls Save() at pause and quit instead.
std::unique_ptr<PreferenceStore>& GlobalSlot() {
    static auto* slot = new std::unique_ptr<PreferenceStore>(std::make_unique<PreferenceStore>());
    return *slot;
}
}  // namespace

PreferenceStore& PreferenceStore::Global() {
    return *GlobalSlot();
}

std::unique_ptr<PreferenceStore> PreferenceStore::ReplaceGlobal(std::unique_ptr<PreferenceStore> store) {
    if (!store) store = std::make_unique<PreferenceStore>();
    GlobalSlot().swap(store);
    return store;
}

}  // namespace engine
