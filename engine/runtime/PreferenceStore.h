// PreferenceStore: the player's key-value store (int, float and text values) kept in the data folder
// as a snapshot (format in PreferenceStoreFormat.h) and a journal of the changes since it
// (PreferenceJournal.h). Every change appends one record to the journal; the snapshot is replaced
// atomically when the journal grows, on DeleteAll, Save() and destruction. A process killed at any
// moment loses no change whose setter returned; Save() also flushes to the storage itself.
// Depends on engine/core/Log, AtomicFile, PreferenceStoreFormat, PreferenceJournal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/PreferenceJournal.h"
#include "engine/runtime/PreferenceStoreFormat.h"

namespace engine {

class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "preferences.bin";
    // The journal is folded into a new snapshot once it holds this many records, or would hold more bytes than
    // kJournalSnapshotMultiple snapshots (at least kJournalMinLimitBytes, at most kJournalCompactBytes).
    static constexpr std::size_t kJournalCompactBytes = std::size_t{64} << 10;
    static constexpr std::size_t kJournalCompactRecords = 1000;
    static constexpr std::size_t kJournalSnapshotMultiple = 4;
    static constexpr std::size_t kJournalMinLimitBytes = 2048;

    // A store that lives in memory only (tests, or before the application opens the real one).
    PreferenceStore();
    // Opens the store at `file` (and its journal), creating missing folders. Reading keeps everything
    // still valid: a snapshot with one flipped bit is repaired; an unusable snapshot is moved aside to
    // `<file>.corrupt-<n>` and the journal's changes still apply; a damaged journal record is skipped
    // (the reader picks up at the next whole record), the damaged journal is kept aside and the rest
    // folded into a new snapshot. One log line says what was dropped. A journal whose last record
    // was cut off by a kill loses only that record.
    explicit PreferenceStore(std::filesystem::path file);
    // The store of the game: `kFileName` inside the data folder.
    static std::unique_ptr<PreferenceStore> OpenInFolder(const std::filesystem::path& dataFolder);
    // Folds the journal into the snapshot and flushes to the storage if writes since the last Save()
    // are only in the kernel's cache.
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

    // Writes the snapshot, flushes it and its folder, then empties the journal, so the store also
    // survives a power cut.
    // Returns false (with a log line) when the storage refused.
    bool Save();

    const std::filesystem::path& FilePath() const { return file_; }
    // `<file>.journal`; absent while the snapshot holds everything.
    std::filesystem::path JournalPath() const;
    const PreferenceEntries& Entries() const { return entries_; }

    // The store the game uses. Until the application opens one it is an in-memory store.
    static PreferenceStore& Global();
    // Installs `store` as the global one (the application at start, tests with their own) and
    // returns the previous one. A null store installs an in-memory one.
    static std::unique_ptr<PreferenceStore> ReplaceGlobal(std::unique_ptr<PreferenceStore> store);

private:
    void Load();
    void LoadJournal();
    // Both return what happened, for the log line.
    static std::string MoveFileAside(const std::filesystem::path& file);
    struct AsideCopy {
        bool kept;
        std::string what;
    };
    static AsideCopy CopyFileAside(const std::filesystem::path& file);
    std::size_t JournalLimitBytes() const;
    void Store(std::string_view key, PreferenceValue value);
    // Appends `record` (already applied to entries_), compacting when the journal is full or the
    // append failed.
    void Record(const PreferenceJournalRecord& record);
    bool AppendToJournal(const std::string& bytes, std::string& error);
    // Snapshot of entries_ written atomically, then the journal emptied, in that order.
    bool WriteFile(bool durable);

    std::filesystem::path file_;
    PreferenceEntries entries_;
    // The file may differ from entries_ (a write failed): the next change or Save() writes again.
    bool behindMemory_ = false;
    // The file is current but not yet flushed to the storage.
    bool unflushed_ = false;
    // What this store knows of the journal's length, for the compaction threshold.
    std::size_t journalBytes_ = 0;
    std::size_t journalRecords_ = 0;
    // Size of the snapshot last read or written, for the journal's limit.
    std::size_t snapshotBytes_ = 0;
};

}  // namespace engine
