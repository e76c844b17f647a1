// PreferenceJournal: records <-> bytes. As with the snapshot, no length read from the file is
// believed before it is checked against the bytes actually left. A cut-off record can only be the
// last one (appends are the only writes), so only the tail may be dropped quietly; damage before
// it is skipped the way a log reader does, by finding the next record whose checksum holds.
#include "engine/runtime/PreferenceJournal.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr std::uint8_t kOpInt = 1;
constexpr std::uint8_t kOpFloat = 2;
constexpr std::uint8_t kOpText = 3;
constexpr std::uint8_t kOpDelete = 4;
constexpr std::uint8_t kOpDeleteAll = 5;
constexpr std::size_t kFrameSize = 4 + 4;  // Length before the payload, checksum after it.

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return v;
}

// Reads one payload whole; false (with `error`) when it is malformed.
bool ParsePayload(std::string_view payload, PreferenceJournalRecord& record, std::string& error) {
    std::size_t at = 0;
    const auto left = [&] { return payload.size() - at; };
    const auto u32 = [&](std::uint32_t& v) {
        if (left() < 4) return false;
        v = GetU32(payload, at);
        at += 4;
        return true;
    };
    const auto bytes = [&](std::string& v) {
        std::uint32_t size = 0;
        if (!u32(size) || left() < size) return false;
        v.assign(payload.substr(at, size));
        at += size;
        return true;
    };
    if (payload.empty()) {
        error = "an empty record";
        return false;
    }
    const auto op = static_cast<std::uint8_t>(payload[at++]);
    if (op == kOpDeleteAll) {
        record = {PreferenceJournalRecord::Kind::DeleteAll, {}, {}};
    } else {
        if (op < kOpInt || op > kOpDelete) {
            error = "unknown operation " + std::to_string(op);
            return false;
        }
        if (!bytes(record.key)) {
            error = "a cut-off key";
            return false;
        }
        std::uint32_t word = 0;
        std::string text;
        bool whole = true;
        record.kind = PreferenceJournalRecord::Kind::Set;
        switch (op) {
            case kOpInt:
                whole = u32(word);
                record.value = static_cast<int>(word);
                break;
            case kOpFloat: {
                whole = u32(word);
                const float f = std::bit_cast<float>(word);
                if (whole && !std::isfinite(f)) {
                    error = "a float that is not finite for \"" + record.key + "\"";
                    return false;
                }
                record.value = f;
                break;
            }
            case kOpText:
                whole = bytes(text);
                record.value = std::move(text);
                break;
            default:
                record.kind = PreferenceJournalRecord::Kind::Delete;
                record.value = 0;
                break;
        }
        if (!whole) {
            error = "a cut-off value for \"" + record.key + "\"";
            return false;
        }
    }
    if (left() != 0) {
        error = std::to_string(left()) + " unexpected bytes at the end of a record";
        return false;
    }
    return true;
}

}  // namespace

std::string FormatPreferenceJournalRecord(const PreferenceJournalRecord& record) {
    std::string payload;
    switch (record.kind) {
        case PreferenceJournalRecord::Kind::DeleteAll:
            payload.push_back(static_cast<char>(kOpDeleteAll));
            break;
        case PreferenceJournalRecord::Kind::Delete:
            payload.push_back(static_cast<char>(kOpDelete));
            PutBytes(payload, record.key);
            break;
        case PreferenceJournalRecord::Kind::Set:
            if (const int* i = std::get_if<int>(&record.value)) {
                payload.push_back(static_cast<char>(kOpInt));
                PutBytes(payload, record.key);
                PutU32(payload, static_cast<std::uint32_t>(*i));
            } else if (const float* f = std::get_if<float>(&record.value)) {
                payload.push_back(static_cast<char>(kOpFloat));
                PutBytes(payload, record.key);
                PutU32(payload, std::bit_cast<std::uint32_t>(*f));
            } else {
                payload.push_back(static_cast<char>(kOpText));
                PutBytes(payload, record.key);
                PutBytes(payload, std::get<std::string>(record.value));
            }
            break;
    }
    std::string out;
    out.reserve(payload.size() + kFrameSize);
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    PutU32(out, Crc32(out));
    return out;
}

namespace {

enum class RecordRead { Whole, Unframed, Meaningless };

// The record framed at `at`. Unframed: the bytes there are no record (cut off or failing their
// checksum). Meaningless: a record whose checksum holds but whose payload makes no sense; its
// extent is known, so only it is skipped. Cheap checks come before the checksum, since a
// resynchronising reader tries this at every byte of a damaged stretch.
RecordRead ReadRecordAt(std::string_view bytes, std::size_t at, PreferenceJournalRecord& record,
                        std::size_t& end, std::string& error, std::size_t& checkedBytes) {
    const std::size_t left = bytes.size() - at;
    if (left < kFrameSize) {
        error = "a record cut off after " + std::to_string(left) + " bytes";
        return RecordRead::Unframed;
    }
    const std::uint32_t length = GetU32(bytes, at);
    if (length > left - kFrameSize) {
        error = "a record of " + std::to_string(length) + " bytes cut off";
        return RecordRead::Unframed;
    }
    const std::string_view framed = bytes.substr(at, 4 + length);
    checkedBytes += framed.size();
    if (GetU32(bytes, at + 4 + length) != Crc32(framed)) {
        error = "a record that fails its checksum";
        return RecordRead::Unframed;
    }
    end = at + kFrameSize + length;
    std::string problem;
    if (!ParsePayload(framed.substr(4), record, problem)) {
        error = "a record that holds " + problem;
        return RecordRead::Meaningless;
    }
    return RecordRead::Whole;
}

// Bounds the resynchronising scan: past this many checked bytes per journal byte, the rest of a
// hostile file is dropped instead of searched.
constexpr std::size_t kResyncWorkPerByte = 64;

}  // namespace

PreferenceJournalParseResult ParsePreferenceJournal(std::string_view bytes) {
    PreferenceJournalParseResult result;
    const std::size_t workBudget = kResyncWorkPerByte * (bytes.size() + 1024);
    std::size_t work = 0;
    std::size_t at = 0;
    const auto noteDamage = [&](const std::string& error, std::size_t from, std::size_t to) {
        if (result.damage.empty()) result.damage = error + " at byte " + std::to_string(from);
        result.droppedBytes += to - from;
        ++result.droppedRecords;
    };
    while (at < bytes.size()) {
        PreferenceJournalRecord record;
        std::size_t end = 0;
        std::string error;
        const RecordRead read = ReadRecordAt(bytes, at, record, end, error, work);
        if (read == RecordRead::Whole) {
            result.records.push_back(std::move(record));
            at = end;
            result.validBytes = at;
            continue;
        }
        if (read == RecordRead::Meaningless) {
            // Not a torn write even as the last record: the writer wrote it whole.
            noteDamage(error, at, end);
            at = end;
            result.validBytes = at;
            continue;
        }
        // Look for the next record whose checksum holds; without one, this is the tail.
        const std::size_t start = at;
        std::size_t next = start + 1;
        std::string ignored;
        bool found = false;
        for (; next + kFrameSize <= bytes.size() && work <= workBudget; ++next) {
            if (ReadRecordAt(bytes, next, record, end, ignored, work) != RecordRead::Unframed) {
                found = true;
                break;
            }
        }
        if (!found) {
            result.tornTail = error + " at byte " + std::to_string(start) + " (" +
                              std::to_string(bytes.size() - start) + " bytes to the end)";
            break;
        }
        noteDamage(error, start, next);
        at = next;
    }
    return result;
}

void ApplyPreferenceJournalRecord(PreferenceEntries& entries, const PreferenceJournalRecord& record) {
    switch (record.kind) {
        case PreferenceJournalRecord::Kind::Set:
            entries.insert_or_assign(record.key, record.value);
            break;
        case PreferenceJournalRecord::Kind::Delete:
            if (const auto it = entries.find(record.key); it != entries.end()) entries.erase(it);
            break;
        case PreferenceJournalRecord::Kind::DeleteAll:
            entries.clear();
            break;
    }
}

}  // namespace engine
