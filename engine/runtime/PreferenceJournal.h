// PreferenceJournal: the preference store's change log, kept beside the snapshot as `<file>.journal`
// so a setter appends a few bytes instead of rewriting the whole store. Records, back to back,
// little-endian throughout:
//   u32 payload length N   payload (N bytes)   u32 CRC-32 (IEEE) of the length and payload bytes
//   payload: u8 op  1 set int, 2 set float, 3 set text, 4 delete key, 5 delete all
//            ops 1-4: u32 key length, key bytes
//            then op 1: i32 | op 2: IEEE-754 bits as u32 | op 3: u32 length, bytes | ops 4, 5: nothing
// Every record says "key is now this" (or "gone"), so replaying a journal over a snapshot that
// already holds its changes gives that snapshot again. Depends on PreferenceStoreFormat.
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
    std::vector<PreferenceJournalRecord> records;
    // Bytes of the whole records read; a store appends after these.
    std::size_t validBytes = 0;
    // Set when the last record is cut off or fails its checksum: a write that never returned.
    // Its bytes are dropped, everything before it stands.
    std::string tornTail;
    // Set when a record before the tail is damaged, or a record checks out but makes no sense: the
    // journal cannot be trusted and `records` is empty.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Floats must be finite (the store refuses others on the way in).
std::string FormatPreferenceJournalRecord(const PreferenceJournalRecord& record);

PreferenceJournalParseResult ParsePreferenceJournal(std::string_view bytes);

void ApplyPreferenceJournalRecord(PreferenceEntries& entries, const PreferenceJournalRecord& record);

}  // namespace engine
