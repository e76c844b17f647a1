// PreferenceStore: the player's key-value store (int, float and text values) kept in one JSON file.
// Every write replaces the file atomically (temporary file in the same folder, then rename), so a
// process killed at any moment leaves either the old or the new store, never half of one; Save() and
// quit also fsync. Depends on engine/core/Log and PreferenceStoreFormat (nlohmann-json).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/PreferenceStoreFormat.h"

namespace engine {

class PreferenceStore {
public:
    // A store that lives in memory only (tests, or before the application opens the real one).
    PreferenceStore();
    // Opens the store at `file`, creating missing folders. A corrupt store is moved aside to
    // `<file>.corrupt-<n>` and the store starts from defaults; a leftover temporary file is ignored.
    explicit PreferenceStore(std::filesystem::path file);
    // Flushes to the disk itself if writes since the last Save() are only in the page cache.
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Reading a missing key, or a key that holds another type, returns the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Once a setter returns, the value survives a process kill. A non-finite float or text that is
    // not UTF-8 is refused with a log line and the old value stays.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes and fsyncs the file and its folder, so the store also survives a power cut.
    // Returns false (with a log line) when the disk refused.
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
    void MoveAside(std::string_view reason, std::string_view consequence);
    void Store(std::string_view key, PreferenceValue value);
    bool WriteFile(bool durable);

    std::filesystem::path file_;
    PreferenceEntries entries_;
    // True when the file may differ from entries_ (a write failed) or is not yet fsynced.
    bool behindDisk_ = false;
    bool unsynced_ = false;
};

}  // namespace engine
