// PreferenceStore: the player's key-value store (int, float and text values) kept in one binary file
// in the data folder (format in PreferenceStoreFormat.h). Every write replaces the file atomically,
// so a process killed at any moment leaves either the old or the new store, never half of one; Save()
// also flushes to the storage itself. Depends on engine/core/Log, AtomicFile, PreferenceStoreFormat.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/PreferenceStoreFormat.h"

namespace engine {

class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "preferences.bin";

    // A store that lives in memory only (tests, or before the application opens the real one).
    PreferenceStore();
    // Opens the store at `file`, creating missing folders. A corrupt or unreadable store is moved
    // aside to `<file>.corrupt-<n>` (with a log line naming both) and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);
    // The store of the game: `kFileName` inside the data folder.
    static std::unique_ptr<PreferenceStore> OpenInFolder(const std::filesystem::path& dataFolder);
    // Flushes to the storage if writes since the last Save() are only in the kernel's cache.
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reading a missing key, or a key that holds another type, returns the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Once a setter returns, the value survives a killed process. Setting a key replaces its value
    // and its type. A float that is not finite is refused with a log line and the old value stays.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes and flushes the file and its folder, so the store also survives a power cut.
    // Returns false (with a log line) when the storage refused.
    bool Save();

    const std::filesystem::path& FilePath() const { return file_; }
    const PreferenceEntries& Entries() const { return entries_; }

    // The store the game uses. Until the application opens one it is an in-memory store.
    static PreferenceStore& Global();
    // Installs `store` as the global one (the application at start, tests with their own) and
    // returns the previous one. A null store installs an in-memory one.
    static std::unique_ptr<PreferenceStore> ReplaceGlobal(std::unique_ptr<PreferenceStore> store);

private:
    void Load();
    void MoveAside(std::string_view reason);
    void Store(std::string_view key, PreferenceValue value);
    bool WriteFile(bool durable);

    std::filesystem::path file_;
    PreferenceEntries entries_;
    // The file may differ from entries_ (a write failed): the next change or Save() writes again.
    bool behindMemory_ = false;
    // The file is current but not yet flushed to the storage.
    bool unflushed_ = false;
};

}  // namespace engine
