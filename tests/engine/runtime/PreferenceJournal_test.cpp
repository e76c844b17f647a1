// Tests of the preference journal's bytes: the exact record layout, a cut-off or damaged last
// record dropped while everything before it stands, damage before the tail refused as a whole, and
// replay over a snapshot that already holds the changes.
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

std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A record with a right checksum around any payload, to reach the checks behind the checksum.
std::string Framed(const std::string& payload) {
    std::string out = U32(static_cast<std::uint32_t>(payload.size())) + payload;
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
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.tornTail, "");
    EXPECT_EQ(parsed.records, kKnownRecords);
    EXPECT_EQ(parsed.validBytes, bytes.size());
    EXPECT_TRUE(ParsePreferenceJournal("").ok());
    EXPECT_TRUE(ParsePreferenceJournal("").records.empty());
}

TEST(PreferenceJournal, EdgeValuesRoundTrip) {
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
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.records, records);
}

// Every way a kill can cut the last append short leaves the records before it.
TEST(PreferenceJournal, EveryCutOfTheLastRecordIsATornTail) {
    const std::string whole = kKnownBytes[0] + kKnownBytes[2];
    for (std::size_t cut = kKnownBytes[0].size() + 1; cut < whole.size(); ++cut) {
        const PreferenceJournalParseResult parsed = ParsePreferenceJournal(whole.substr(0, cut));
        ASSERT_TRUE(parsed.ok()) << "cut at " << cut << ": " << parsed.error;
        EXPECT_NE(parsed.tornTail, "") << "cut at " << cut;
        ASSERT_EQ(parsed.records.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(parsed.records[0], kKnownRecords[0]);
        EXPECT_EQ(parsed.validBytes, kKnownBytes[0].size());
    }
}

TEST(PreferenceJournal, ADamagedLastRecordIsATornTail) {
    std::string bytes = kKnownBytes[0] + kKnownBytes[1];
    bytes[bytes.size() - 6] ^= 0x01;  // Inside the last record's value.
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bytes);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_NE(parsed.tornTail.find("checksum"), std::string::npos) << parsed.tornTail;
    EXPECT_EQ(parsed.records, std::vector<PreferenceJournalRecord>{kKnownRecords[0]});
}

// A flipped bit anywhere may cost the records from the damage on, but never yields a changed
// record: what is read is always a prefix of what was written.
TEST(PreferenceJournal, NoSingleBitFlipYieldsAChangedRecord) {
    const std::string good = Join(kKnownBytes);
    for (std::size_t byte = 0; byte < good.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            const PreferenceJournalParseResult parsed = ParsePreferenceJournal(bad);
            if (!parsed.ok()) {
                EXPECT_TRUE(parsed.records.empty());
                continue;
            }
            ASSERT_LT(parsed.records.size(), kKnownRecords.size()) << "byte " << byte << " bit " << bit;
            for (std::size_t i = 0; i < parsed.records.size(); ++i)
                EXPECT_EQ(parsed.records[i], kKnownRecords[i]) << "byte " << byte << " bit " << bit;
        }
    }
}

struct Refused {
    const char* name;
    std::string bytes;
    const char* reason;
};

class PreferenceJournalRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(PreferenceJournalRefuses, AsAWholeWithAReason) {
    const PreferenceJournalParseResult parsed = ParsePreferenceJournal(GetParam().bytes);
    EXPECT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.records.empty());
    EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
}

std::string FlipInFirst(std::size_t at) {
    std::string bytes = Join(kKnownBytes);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceJournalRefuses,
    ::testing::Values(Refused{"DamageBeforeTheTail", FlipInFirst(10), "checksum"},
                      Refused{"ZerosBeforeTheTail", std::string(12, '\0') + kKnownBytes[0], "checksum"},
                      Refused{"UnknownOperation", Framed("\x09"s), "unknown operation 9"},
                      Refused{"EmptyPayload", Framed(""s), "empty record"},
                      Refused{"KeyLongerThanThePayload",
                              Framed("\x01\xff\x00\x00\x00"
                                     "Lev"s),
                              "cut-off key"},
                      Refused{"IntWithoutItsValue",
                              Framed("\x01\x01\x00\x00\x00"
                                     "L\x01\x02"s),
                              "cut-off value"},
                      Refused{"TextLongerThanThePayload",
                              Framed("\x03\x01\x00\x00\x00"
                                     "N\x09\x00\x00\x00"
                                     "abc"s),
                              "cut-off value"},
                      Refused{"NotFiniteFloat",
                              Framed("\x02\x01\x00\x00\x00"
                                     "V\x00\x00\xc0\x7f"s),
                              "not finite"},
                      Refused{"BytesAfterTheValue",
                              Framed("\x04\x01\x00\x00\x00"
                                     "Kxy"s),
                              "unexpected bytes"},
                      // Checks out but makes no sense: not a torn write, even as the last record.
                      Refused{"NonsenseAsTheLastRecord", kKnownBytes[0] + Framed("\x07"s),
                              "unknown operation"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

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
        PreferenceEntries replayed = compacted;
        for (std::size_t i = 0; i < n; ++i)
            ApplyPreferenceJournalRecord(replayed, records[i]);
        EXPECT_EQ(replayed, compacted) << n << " records";
    }
    PreferenceEntries all = start;
    for (const auto& record : records)
        ApplyPreferenceJournalRecord(all, record);
    EXPECT_EQ(all, (PreferenceEntries{{"Level", 1.5f}}));
}

}  // namespace
}  // namespace engine
