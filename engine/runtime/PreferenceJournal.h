// PreferenceJournal: the preference store's change log, kept beside the snapshot as `<file>.journal`
// so a setter appends a few bytes instead of rewriting the whole store. Records, back to back,
// little-endian throughout:
//   u32 payload length N   payload (N bytes)   u32 CRC-32 (IEEE) of the length and payload bytes
//   payload: u8 op  1 set int, 2 set float, 3 set text, 4 delete key, 5 delete all
//            ops 1-4: u32 key length, key bytes
//            then op 1: i32 | op 2: IEEE-754 bits as u32 | op 3: u32 length, bytes | ops 4, 5: nothing
// Every record says "key is now this" (or "gone"), so replaying a journal over a snapshot that
// already holds its changes gives that snapshot again, and skipping a damaged record costs only
// that change. Depends on PreferenceStoreFormat.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/PreferenceStoreFormat.h"

namespace engine {

struct PreferenceJournalRecord {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;        // Empty for DeleteAll.
    PreferenceValue value;  // Used by Set only.

    friend bool operator==(const PreferenceJournalRecord&, const PreferenceJournalRecord&) = default;
};

struct PreferenceJournalParseResult {
    // Every record whose frame and checksum hold, in order, damaged stretches skipped.
    std::vector<PreferenceJournalRecord> records;
    // Bytes up to the end of the last record read or skipped whole; a store appends after these.
    std::size_t validBytes = 0;
    // Set when what follows the last whole record is cut off or fails its checksum: a write that
    // never returned (or a flip in the last record, which reads the same). Its bytes are dropped.
    std::string tornTail;
    // Set when damage lies between whole records (a flipped bit, a record that checks out but makes
    // no sense): those stretches are skipped and the reader picks up at the next record whose
    // checksum holds. Says where the first damage was.
    std::string damage;
    std::size_t droppedBytes = 0;    // in damaged stretches, not counting the torn tail
    std::size_t droppedRecords = 0;  // damaged stretches, each at least one record
    bool damaged() const { return !damage.empty(); }
};

// Floats must be finite (the store refuses others on the way in).
std::string FormatPreferenceJournalRecord(const PreferenceJournalRecord& record);

PreferenceJournalParseResult ParsePreferenceJournal(std::string_view bytes);

void ApplyPreferenceJournalRecord(PreferenceEntries& entries, const PreferenceJournalRecord& record);

}  // namespace engine
