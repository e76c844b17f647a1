// Tests of the preference journal's bytes: the exact record layout, a cut-off or damaged last
// record dropped while everything before it stands, damage before the tail skipped (the reader
// resynchronises on the next whole record), and replay over a snapshot that already holds the changes.
#include "engine/runtime/PreferenceJournal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::string_literals;
using Kind = PreferenceJournalRecord::Kind;

// Pins the journal's byte format with five records and five byte strings that match index for
// index, checked in both directions. The damage tests join, cut, flip or prefix these byte strings
// and compare what ParsePreferenceJournal returns with the records that should survive. They also
// check where a fault is reported: as a torn tail at the end of the input, or as damage with a
// count of dropped bytes. The last test leaves bytes alone and applies records to a map of
// entries.
const std::vector<PreferenceJournalRecord> kKnownRecords = {
    {Kind::Set, "Level", -2},    {Kind::Set, "Volume", 0.5f}, {Kind::Set, "Name", "小球"s},
    {Kind::Delete, "Coins", {}}, {Kind::DeleteAll, "", {}},
};

// Length, payload (op, key, value), CRC-32 of length and payload.
const std::vector<std::string> kKnownBytes = {
    "\x0e\x00\x00\x00"
    "\x01"
    "\x05\x00\x00\x00"
    "Level"
    "\xfe\xff\xff\xff"
    "\x5f\x77\xff\xb3"s,
    "\x0f\x00\x00\x00"
    "\x02"
    "\x06\x00\x00\x00"
    "Volume"
    "\x00\x00\x00\x3f"
    "\x00\x9e\xc9\x94"s,
    "\x13\x00\x00\x00"
    "\x03"
    "\x04\x00\x00\x00"
    "Name"
    "\x06\x00\x00\x00"
    "\xe5\xb0\x8f\xe7\x90\x83"
    "\x06\xf6\xc7\x24"s,
    "\x0a\x00\x00\x00"
    "\x04"
    "\x05\x00\x00\x00"
    "Coins"
    "\xa5\x15\x92\x49"s,
    "\x01\x00\x00\x00"
    "\x05"
    "\x22\x2a\x28\x8b"s,
};

// Lowest byte first whatever the host's byte order: U32(258) gives the bytes 02 01 00 00.
std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A record with a right checksum around any payload, to reach the checks behind the checksum.
std::string Framed(const std::string& payload) {
    // The length counts the payload alone, so the framed record is 8 bytes longer than it says. A
    // one-byte payload gives 9 bytes, the droppedBytes of the unknown-operation case.
    std::string out = U32(static_cast<std::uint32_t>(payload.size())) + payload;
    // Taken once the length is in front, so it covers both. A checksum of the payload alone would
    // not match, and the cases would fail there instead of at the check they aim for.
    return out + U32(Crc32(out));
}

std::string Join(const std::vector<std::string>& parts) {
    std::string all;
    for (const auto& part : parts)
        all += part;
    return all;
}

TEST(PreferenceJournal, WritesTheKnownBytes) {
    for (std::size_t i = 0; i < kKnownRecords.size(); ++i)
        EXPECT_EQ(FormatPreferenceJournalRecord(kKnownRecords[i]), kKnownBytes[i]) << "record " << i;
}

TEST(PreferenceJournal, ReadsTheKnownBytes) {
    const std::string bytes = Join(kKnownBytes);
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bytes);
    ASSERT_FALSE(parsed.damaged()) << parsed.damage;
    EXPECT_EQ(parsed.tornTail, "");
    EXPECT_EQ(parsed.records, kKnownRecords);
    EXPECT_EQ(parsed.validBytes, bytes.size());
    // An empty journal is a valid one with no records, not a damaged one.
    EXPECT_FALSE(ParsePreferenceJournal("").damaged());
    EXPECT_TRUE(ParsePreferenceJournal("").records.empty());
}

TEST(PreferenceJournal, EdgeValuesRoundTrip) {
    // The s suffix keeps the text after a zero byte, where a plain literal turned into a
    // std::string would stop. The 70000-character text needs a length of more than two bytes.
    const std::vector<PreferenceJournalRecord> records = {
        {Kind::Set, "", std::numeric_limits<int>::min()},
        {Kind::Set, "max", std::numeric_limits<int>::max()},
        {Kind::Set, "tiny", std::numeric_limits<float>::denorm_min()},
        {Kind::Set, "negative zero", -0.0f},
        {Kind::Set, "nul\0inside"s, "a\0b"s},
        {Kind::Set, "long", std::string(70000, 'x')},
        {Kind::Delete, "", {}},
    };
    std::string bytes;
    for (const auto& record : records)
        bytes += FormatPreferenceJournalRecord(record);
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bytes);
    ASSERT_FALSE(parsed.damaged()) << parsed.damage;
    EXPECT_EQ(parsed.records, records);
}

// Every way a kill can cut the last append short leaves the records before it.
TEST(PreferenceJournal, EveryCutOfTheLastRecordIsATornTail) {
    const std::string whole = kKnownBytes[0] + kKnownBytes[2];
    // The first record takes 22 bytes and both together 49, so the cuts run from 23 to 48. A cut
    // at 22 would end exactly on a record boundary and leave no tail to report. The text record is
    // the one cut, so the cuts pass through a key length and a text length as well as the frame.
    for (std::size_t cut = kKnownBytes[0].size() + 1; cut < whole.size(); ++cut) {
        const PreferenceJournalParseResult parsed = ParsePreferenceJournal(whole.substr(0, cut));
        ASSERT_FALSE(parsed.damaged()) << "cut at " << cut << ": " << parsed.damage;
        EXPECT_NE(parsed.tornTail, "") << "cut at " << cut;
        ASSERT_EQ(parsed.records.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(parsed.records[0], kKnownRecords[0]);
        // The valid part ends where the torn record begins, at byte 22, and not at the end of the
        // input.
        EXPECT_EQ(parsed.validBytes, kKnownBytes[0].size());
    }
}

TEST(PreferenceJournal, ADamagedLastRecordIsATornTail) {
    std::string bytes = kKnownBytes[0] + kKnownBytes[1];
    bytes[bytes.size() - 6] ^= 0x01;  // Inside the last record's value.
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bytes);
    ASSERT_FALSE(parsed.damaged()) << parsed.damage;
    // Unlike a cut, this record still has its full length, so the reason given for the tail must
    // be the checksum.
    EXPECT_NE(parsed.tornTail.find("checksum"), std::string::npos) << parsed.tornTail;
    EXPECT_EQ(parsed.records, std::vector<PreferenceJournalRecord>{kKnownRecords[0]});
}

// A flipped bit anywhere costs at most the record it hit, never yields a changed record, and is
// reported as damage unless it hit the last record (which reads as a torn write).
TEST(PreferenceJournal, ASingleBitFlipCostsAtMostTheRecordItHit) {
    const std::string good = Join(kKnownBytes);
    std::size_t recordStart = 0, record = 0;
    for (std::size_t byte = 0; byte < good.size(); ++byte) {
        // Moves on when byte reaches the end of the current record: at byte 22 recordStart becomes
        // 22 and record becomes 1. The size is read with the old index before record goes up. The
        // index stays in range because the loop ends together with the last record.
        if (byte == recordStart + kKnownBytes[record].size()) recordStart += kKnownBytes[record++].size();
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bad);
            std::vector<PreferenceJournalRecord> expected = kKnownRecords;
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(record));
            ASSERT_EQ(parsed.records, expected) << "byte " << byte << " bit " << bit;
            const bool last = record + 1 == kKnownRecords.size();
            EXPECT_EQ(parsed.damaged(), !last) << "byte " << byte << " bit " << bit;
            EXPECT_EQ(parsed.tornTail.empty(), !last) << "byte " << byte << " bit " << bit;
            if (!last) {
                EXPECT_EQ(parsed.droppedRecords, 1u);
                // The loss must be the hit record to the byte, 22 for the first one. This holds
                // for flips in a length field too, so the reader cannot rely on a bad length to
                // find the next record.
                EXPECT_EQ(parsed.droppedBytes, kKnownBytes[record].size()) << "byte " << byte << " bit " << bit;
            }
        }
    }
}

// One damaged input and what must come of it. The reason is looked for inside the damage text, so
// a part of the message is enough. The name becomes part of the test's name, where gtest wants
// letters, digits or underscores and no duplicates.
struct Skipped {
    const char* name;
    std::string bytes;
    std::vector<PreferenceJournalRecord> kept;
    const char* reason;
    std::size_t droppedBytes;
};

class PreferenceJournalSkips : public ::testing::TestWithParam<Skipped> {};

TEST_P(PreferenceJournalSkips, TheDamagedStretchWithAReasonAndKeepsTheRest) {
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(GetParam().bytes);
    EXPECT_EQ(parsed.records, GetParam().kept);
    ASSERT_TRUE(parsed.damaged());
    EXPECT_NE(parsed.damage.find(GetParam().reason), std::string::npos) << parsed.damage;
    EXPECT_EQ(parsed.droppedBytes, GetParam().droppedBytes);
    // A skipped stretch must not be reported as a tail as well, not even in the case whose bad
    // record comes last.
    EXPECT_EQ(parsed.tornTail, "");
}

std::string FlipIn(std::size_t at, std::vector<std::string> parts = kKnownBytes) {
    std::string bytes = Join(parts);
    // The offset counts from the start of the joined bytes. Offset 10 is the second letter of the
    // key Level. Offset 2 is the third byte of the first length, where the flip turns 14 into
    // 4194318, far past the end of the input, so that case expects "cut off" and not "checksum".
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

std::vector<PreferenceJournalRecord> Without(std::size_t index) {
    std::vector<PreferenceJournalRecord> records = kKnownRecords;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    return records;
}

// The dropped counts follow from the framing, payload plus 8. In KeyLongerThanThePayload the
// payload is one operation byte, four length bytes and "Lev", so 8 + 8 = 16. The cases built with
// Framed carry a matching checksum and therefore reach the check named in their reason. The twelve
// zeros read as an empty payload with checksum 0, which is not the CRC-32 of four zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceJournalSkips,
    ::testing::Values(
        Skipped{"FlipInTheFirstPayload", FlipIn(10), Without(0), "checksum", kKnownBytes[0].size()},
        Skipped{"FlipInTheFirstLength", FlipIn(2), Without(0), "cut off", kKnownBytes[0].size()},
        Skipped{"ZerosBeforeTheRecords", std::string(12, '\0') + kKnownBytes[0] + kKnownBytes[1],
                {kKnownRecords[0], kKnownRecords[1]}, "checksum", 12},
        Skipped{"UnknownOperation", Framed("\x09"s) + kKnownBytes[0], {kKnownRecords[0]}, "unknown operation 9",
                9},
        Skipped{"EmptyPayload", Framed(""s) + kKnownBytes[0], {kKnownRecords[0]}, "empty record", 8},
        Skipped{"KeyLongerThanThePayload",
                Framed("\x01\xff\x00\x00\x00"
                       "Lev"s) +
                    kKnownBytes[0],
                {kKnownRecords[0]}, "cut-off key", 16},
        Skipped{"IntWithoutItsValue",
                Framed("\x01\x01\x00\x00\x00"
                       "L\x01\x02"s) +
                    kKnownBytes[0],
                {kKnownRecords[0]}, "cut-off value", 16},
        Skipped{"TextLongerThanThePayload",
                Framed("\x03\x01\x00\x00\x00"
                       "N\x09\x00\x00\x00"
                       "abc"s) +
                    kKnownBytes[0],
                {kKnownRecords[0]}, "cut-off value", 21},
        Skipped{"NotFiniteFloat",
                Framed("\x02\x01\x00\x00\x00"
                       "V\x00\x00\xc0\x7f"s) +
                    kKnownBytes[0],
                {kKnownRecords[0]}, "not finite", 18},
        Skipped{"BytesAfterTheValue",
                Framed("\x04\x01\x00\x00\x00"
                       "Kxy"s) +
                    kKnownBytes[0],
                {kKnownRecords[0]}, "unexpected bytes", 16},
        // Checks out but makes no sense: not a torn write, even as the last record.
        Skipped{"NonsenseAsTheLastRecord", kKnownBytes[0] + Framed("\x07"s), {kKnownRecords[0]},
                "unknown operation", 9}),
    [](const ::testing::TestParamInfo<Skipped>& info) { return std::string(info.param.name); });

// A hostile file of near-records cannot make the resynchronising reader take quadratic time: the
// scan gives up and drops the rest as a tail.
TEST(PreferenceJournal, AHostileFileIsReadInBoundedWork) {
    // Every byte claims a length reaching to the end of the file, and every checksum fails.
    std::string bytes(std::size_t{1} << 20, '\0');
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        // The 8 leaves room for the length field and the checksum, so the claim at offset 0 is
        // 1048568 and that record ends exactly with the file. Following the claims at all 262144
        // offsets would mean checksumming about 137 billion bytes.
        const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - at - 8);
        // The mask changes only the last offset, where fewer than 8 bytes are left and the
        // subtraction wraps: the claim there becomes 16777212, past the end of the file.
        bytes.replace(at, 4, U32(length & 0x00FFFFFFu));
    }
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bytes);
    EXPECT_TRUE(parsed.records.empty());
    // The bound on the work shows only as running time. The expectations look at where the bytes
    // ended up, which is the tail and not the records.
    EXPECT_NE(parsed.tornTail, "");
}

TEST(PreferenceJournal, ReplayingOverASnapshotThatHoldsItGivesTheSnapshot) {
    const PreferenceEntries start = {{"Coins", 5}, {"Level", 3}, {"Other", "kept"s}};
    const std::vector<PreferenceJournalRecord> records = {
        {Kind::Set, "Coins", 6},    {Kind::Delete, "Level", {}}, {Kind::DeleteAll, "", {}},
        {Kind::Set, "Level", 1.5f}, {Kind::Set, "Name", "x"s},   {Kind::Delete, "Name", {}},
    };
    // Every prefix, as a compaction may land after any record.
    for (std::size_t n = 0; n <= records.size(); ++n) {
        PreferenceEntries compacted = start;
        for (std::size_t i = 0; i < n; ++i)
            ApplyPreferenceJournalRecord(compacted, records[i]);
        // Stands for a snapshot taken after n records whose journal is read once more. The second
        // pass changes nothing because the last record to touch a key decides its state. With n =
        // 4 the snapshot holds Level 1.5; the replay sets Coins, deletes Level, clears the map and
        // sets Level to 1.5 again.
        PreferenceEntries replayed = compacted;
        for (std::size_t i = 0; i < n; ++i)
            ApplyPreferenceJournalRecord(replayed, records[i]);
        EXPECT_EQ(replayed, compacted) << n << " records";
    }
    PreferenceEntries all = start;
    for (const auto& record : records)
        ApplyPreferenceJournalRecord(all, record);
    // Coins and Other go with the DeleteAll, and Name is set and then deleted. Level comes back
    // afterwards as a float, though it started as an int.
    EXPECT_EQ(all, (PreferenceEntries{{"Level", 1.5f}}));
}

}  // namespace
}  // namespace engine
