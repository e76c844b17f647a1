// PreferenceStore: in-memory entries mirrored to a snapshot plus a journal. The game sets some keys
// dozens of times a second, and a whole-file rewrite and rename costs ~250 us each, so a setter
// appends one record with a single write() instead: the kernel keeps it across a killed process.
// Neither setters nor compaction flush to storage; Save(), called at pause and quit, pays for it.
// The snapshot is always renamed in place before the journal is removed, and records are
// idempotent, so a kill between the two only replays changes the snapshot already holds.
#include "engine/runtime/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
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
    if (unflushed_ || behindMemory_ || journalBytes_ > 0) Save();
}

fs::path PreferenceStore::JournalPath() const {
    fs::path journal = file_;
    journal += ".journal";
    return journal;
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
    Record({PreferenceJournalRecord::Kind::Delete, std::string(key), {}});
}

void PreferenceStore::DeleteAll() {
    if (entries_.empty() && !behindMemory_) return;
    entries_.clear();
    if (file_.empty()) return;
    // Logged before the empty snapshot: a kill after its rename but before the journal is removed
    // must not bring the journal's older changes back over it.
    if (!behindMemory_) {
        const std::string bytes =
            FormatPreferenceJournalRecord({PreferenceJournalRecord::Kind::DeleteAll, {}, {}});
        std::string error;
        if (AppendToJournal(bytes, error)) {
            journalBytes_ += bytes.size();
            ++journalRecords_;
        } else {
            Log::Warning("PreferenceStore: " + error + "; writing the empty store directly");
        }
    }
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
        it->second = value;
    } else {
        entries_.emplace(std::string(key), value);
    }
    Record({PreferenceJournalRecord::Kind::Set, std::string(key), std::move(value)});
}

void PreferenceStore::Record(const PreferenceJournalRecord& record) {
    if (file_.empty()) return;
    // After a failed write the journal may lack a change: only a whole snapshot catches up.
    if (behindMemory_) {
        WriteFile(false);
        return;
    }
    const std::string bytes = FormatPreferenceJournalRecord(record);
    // Folding before the append keeps the journal under its limit. Should the fold find no room,
    // the files on disk still agree with memory but for this record, which the append may yet fit.
    if (journalBytes_ + bytes.size() > JournalLimitBytes() && WriteFile(false)) return;
    std::string error;
    if (!AppendToJournal(bytes, error)) {
        // The lack of room that refused the append is best met by the snapshot, far smaller.
        if (WriteFile(false)) Log::Warning("PreferenceStore: " + error + "; wrote the whole store instead");
        return;
    }
    behindMemory_ = false;
    journalBytes_ += bytes.size();
    ++journalRecords_;
    unflushed_ = true;
    if (journalRecords_ >= kJournalCompactRecords) WriteFile(false);
}

std::size_t PreferenceStore::JournalLimitBytes() const {
    // A journal may not outgrow its snapshot by much: on a nearly full volume the fold needs room
    // for one more snapshot, and the journal is what fills the room.
    return std::min(kJournalCompactBytes, std::max(kJournalMinLimitBytes, kJournalSnapshotMultiple * snapshotBytes_));
}

bool PreferenceStore::AppendToJournal(const std::string& bytes, std::string& error) {
    // Opened per record rather than held: another store on the same file (a reader in a tool or
    // test) may compact and remove the journal, and a held descriptor would write into the void.
    const fs::path journal = JournalPath();
    const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "could not open " + journal.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "could not append to " + journal.string() + ": " +
                    (n < 0 ? std::string(std::strerror(errno)) : std::string("the storage took nothing"));
            // Half a record followed by the next one would spoil the whole journal.
            if (done > 0) {
                const off_t end = ::lseek(fd, 0, SEEK_END);
                if (end >= static_cast<off_t>(done) && ::ftruncate(fd, end - static_cast<off_t>(done)) != 0)
                    error += " (and the partial record could not be cut off)";
            }
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = "could not close " + journal.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool PreferenceStore::WriteFile(bool durable) {
    if (file_.empty()) return true;
    const std::string bytes = FormatPreferences(entries_);
    const FileWriteResult written =
        AtomicFile::Write(file_, bytes, durable ? WriteDurability::PowerLoss : WriteDurability::ProcessKill);
    if (!written.ok()) {
        Log::Error("PreferenceStore: " + written.error + "; " + file_.string() +
                   " keeps what was last written, and the newer values stay in memory until a write succeeds"
                   " (tried again at the next change)");
        behindMemory_ = true;
        return false;
    }
    behindMemory_ = false;
    unflushed_ = !durable;
    snapshotBytes_ = bytes.size();
    // Only now, with every record in the renamed snapshot, may the journal go.
    std::error_code ec;
    fs::remove(JournalPath(), ec);
    if (ec) {
        Log::Error("PreferenceStore: could not remove " + JournalPath().string() + ": " + ec.message() +
                   "; its changes are all in the snapshot, so replaying them is harmless");
        return true;
    }
    journalBytes_ = 0;
    journalRecords_ = 0;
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
    bool rewrite = false;
    if (!read.missing) {
        PreferenceParseResult parsed;
        if (read.ok()) parsed = ParsePreferences(read.bytes);
        std::size_t bit = 0;
        std::optional<std::string> repaired;
        if (read.ok() && !parsed.ok()) repaired = RepairSingleBitFlip(read.bytes, &bit);
        if (repaired) {
            PreferenceParseResult again = ParsePreferences(*repaired);
            if (again.ok()) {
                parsed = std::move(again);
                Log::Warning("PreferenceStore: " + file_.string() + " had one flipped bit (byte " +
                             std::to_string(bit / 8) + ", bit " + std::to_string(bit % 8) +
                             "); repaired, nothing lost; " + CopyFileAside(file_).what);
                rewrite = true;
            }
        }
        if (!read.ok() || !parsed.ok()) {
            // Starting empty would overwrite the unread file at the first write; keep it aside. The
            // journal stands on its own: its changes are still the player's latest.
            const std::string reason = read.ok() ? parsed.error : read.error;
            Log::Error("PreferenceStore: " + file_.string() + " is unusable (" + reason + "); " +
                       MoveFileAside(file_) + "; starting from defaults and the journal's changes");
        } else {
            entries_ = std::move(parsed.entries);
            snapshotBytes_ = read.bytes.size();
        }
    }
    LoadJournal();
    if (rewrite && !behindMemory_) WriteFile(false);
}

void PreferenceStore::LoadJournal() {
    const fs::path journal = JournalPath();
    const AtomicFile::ReadResult read = AtomicFile::Read(journal, kMaxFileBytes);
    if (read.missing) return;
    if (!read.ok()) {
        Log::Error("PreferenceStore: " + journal.string() + " is unusable (" + read.error + "); " +
                   MoveFileAside(journal) + "; the snapshot's values stand");
        return;
    }
    PreferenceJournalParseResult parsed = ParsePreferenceJournal(read.bytes);
    for (const PreferenceJournalRecord& record : parsed.records)
        ApplyPreferenceJournalRecord(entries_, record);
    journalBytes_ = parsed.validBytes;
    journalRecords_ = parsed.records.size();
    if (parsed.damaged()) {
        // Everything still readable is in entries_ now; a fresh snapshot holds it, and the damaged
        // journal is kept for whoever looks into it.
        const AsideCopy copy = CopyFileAside(journal);
        Log::Error("PreferenceStore: " + journal.string() + " was damaged (" + parsed.damage + "); dropped " +
                   std::to_string(parsed.droppedBytes) + " bytes in " + std::to_string(parsed.droppedRecords) +
                   (parsed.droppedRecords == 1 ? " record" : " records") +
                   (parsed.tornTail.empty() ? "" : " and " + parsed.tornTail) + ", kept " +
                   std::to_string(parsed.records.size()) + " records; " + copy.what);
        if (copy.kept) {
            WriteFile(false);
        } else {
            behindMemory_ = true;  // the journal stays as it is until a snapshot can replace it
        }
        return;
    }
    if (parsed.tornTail.empty() && parsed.validBytes > 0) return;

    if (!parsed.tornTail.empty())
        Log::Info("PreferenceStore: dropped " + parsed.tornTail + " of " + journal.string() +
                  ", a write that never returned");
    // New records must not land behind the torn bytes, where they would read as damage.
    std::error_code ec;
    if (parsed.validBytes == 0)
        fs::remove(journal, ec);
    else
        fs::resize_file(journal, parsed.validBytes, ec);
    if (ec) {
        Log::Warning("PreferenceStore: could not cut the torn end off " + journal.string() + ": " +
                     ec.message() + "; the next change rewrites the whole store");
        behindMemory_ = true;
    }
}

namespace {

fs::path FreeAsidePath(const fs::path& file) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    return aside;
}

}  // namespace

std::string PreferenceStore::MoveFileAside(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return {};
    const fs::path aside = FreeAsidePath(file);
    if (std::rename(file.c_str(), aside.c_str()) != 0)
        return "could not move " + file.string() + " to " + aside.string() + ": " + std::strerror(errno);
    return "moved " + file.string() + " to " + aside.string();
}

PreferenceStore::AsideCopy PreferenceStore::CopyFileAside(const fs::path& file) {
    const fs::path aside = FreeAsidePath(file);
    std::error_code ec;
    fs::copy_file(file, aside, fs::copy_options::overwrite_existing, ec);
    if (ec) return {false, "could not keep a copy as " + aside.string() + ": " + ec.message()};
    return {true, "kept the damaged file as " + aside.string()};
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
