// Fuzzes the preference store's readers: the snapshot and the journal beside it. Each input is read
// as a snapshot twice: as it is (the checksum refuses nearly everything) and with its last four
// bytes replaced by the right checksum, so the structural checks behind the checksum get explored
// too; whatever is accepted must write back to a file that reads as the same entries. It is also read
// as a journal, as it is and framed as one record with the right checksum: the damage skipped and
// the records kept must add up, whole records must write back to bytes found in the input, and
// replay over a snapshot's entries twice changes nothing the second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/runtime/PreferenceJournal.h"
#include "engine/runtime/PreferenceStoreFormat.h"

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void Check(std::string_view bytes) {
    const engine::PreferenceParseResult parsed = engine::ParsePreferences(bytes);
    if (!parsed.ok()) {
        if (!parsed.entries.empty()) std::abort();  // A refused file must yield nothing.
        return;
    }
    const std::string again = engine::FormatPreferences(parsed.entries);
    const engine::PreferenceParseResult reread = engine::ParsePreferences(again);
    if (!reread.ok() || reread.entries != parsed.entries) std::abort();
}

void CheckJournal(std::string_view bytes) {
    const engine::PreferenceJournalParseResult parsed = engine::ParsePreferenceJournal(bytes);
    if (parsed.validBytes > bytes.size()) std::abort();
    if (parsed.damaged() != (parsed.droppedRecords > 0)) std::abort();
    if (parsed.tornTail.empty() != (parsed.validBytes == bytes.size())) std::abort();
    std::size_t recordBytes = 0;
    for (const auto& record : parsed.records) {
        const std::string again = engine::FormatPreferenceJournalRecord(record);
        if (bytes.find(again) == std::string_view::npos) std::abort();  // never a made-up record
        recordBytes += again.size();
    }
    // Whole records and skipped stretches tile the bytes up to the tail.
    if (recordBytes + parsed.droppedBytes != parsed.validBytes) std::abort();

    // Replay twice: the second pass over the result must change nothing.
    engine::PreferenceEntries entries = {{"Level", 1}, {"Name", std::string("x")}};
    for (const auto& record : parsed.records)
        engine::ApplyPreferenceJournalRecord(entries, record);
    const engine::PreferenceEntries once = entries;
    for (const auto& record : parsed.records)
        engine::ApplyPreferenceJournalRecord(entries, record);
    if (entries != once) std::abort();
    Check(engine::FormatPreferences(entries));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    Check(raw);
    if (size >= 4) {
        std::string fixed(raw.substr(0, size - 4));
        const std::uint32_t crc = engine::Crc32(fixed);
        for (int i = 0; i < 4; ++i)
            fixed.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
        Check(fixed);
    }
    CheckJournal(raw);
    std::string framed;
    PutU32(framed, static_cast<std::uint32_t>(size));
    framed.append(raw);
    PutU32(framed, engine::Crc32(framed));
    CheckJournal(framed);
    return 0;
}
