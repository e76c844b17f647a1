// Tests of the preference store's file bytes: the exact layout, round trips of edge values, and
// every kind of damage being refused as a whole.
#include "engine/runtime/PreferenceStoreFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

using namespace std::string_literals;

// "Level" = -2 (int), "Name" = "小球" (text), "Volume" = 0.5 (float), in key order.
const std::string kKnownStore =
    "DRPS"
    "\x01\x00\x00\x00"  // version
    "\x03\x00\x00\x00"  // entries
    "\x01"
    "\x05\x00\x00\x00"
    "Level"
    "\xfe\xff\xff\xff"
    "\x03"
    "\x04\x00\x00\x00"
    "Name"
    "\x06\x00\x00\x00"
    "\xe5\xb0\x8f\xe7\x90\x83"
    "\x02"
    "\x06\x00\x00\x00"
    "Volume"
    "\x00\x00\x00\x3f"
    "\x16\xa5\xa9\x42"s;  // CRC-32 of all the above

// Volume is listed before Name here, while the known bytes have Name first. The write test
// therefore also shows that the output follows key order and not the order of this list.
const PreferenceEntries kKnownEntries = {{"Level", -2}, {"Volume", 0.5f}, {"Name", "小球"s}};

std::string WithChecksum(std::string body) {
    // Computed before the loop, because the loop appends to the same string and the checksum must
    // cover just the bytes in front of it.
    const std::uint32_t crc = Crc32(body);
    for (int i = 0; i < 4; ++i)
        body.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return body;
}

// Lowest byte first, as in the file. It also serves for raw float bits: U32(0x7FC00000) gives 00
// 00 c0 7f, which read as a float is not a number.
std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

TEST(PreferenceStoreFormat, Crc32MatchesTheStandardCheckValue) {
    // The well-known check value of the CRC-32 that zlib and PNG use. Other 32-bit variants, such
    // as CRC-32C, give a different result for the same nine digits, so a wrong polynomial or bit
    // order shows here first.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(PreferenceStoreFormat, WritesTheKnownBytes) {
    EXPECT_EQ(FormatPreferences(kKnownEntries), kKnownStore);
    // A store without entries still takes 16 bytes: magic, version, a count of zero and the
    // checksum. A file of zero bytes is a different thing and is refused below as "empty".
    EXPECT_EQ(FormatPreferences({}), "DRPS\x01\x00\x00\x00\x00\x00\x00\x00\x60\xd5\x03\x56"s);
}

TEST(PreferenceStoreFormat, ReadsTheKnownBytes) {
    const PreferenceParseResult parsed = ParsePreferences(kKnownStore);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.entries, kKnownEntries);
}

TEST(PreferenceStoreFormat, EdgeValuesRoundTripExactly) {
    const PreferenceEntries entries = {
        {"", 7},
        {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()},
        {"negative zero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"tenth", 0.1f},
        {"empty text", ""s},
        {"zeros inside", "a\0b\0"s},
        {"not utf-8 \xff", "\xfe\xff"s},
        {"long", std::string(100000, 'L')},
        {"Skin 12", "Default"s},
    };
    const PreferenceParseResult parsed = ParsePreferences(FormatPreferences(entries));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.entries, entries);
    // Same value, not just equal: -0 keeps its sign.
    EXPECT_TRUE(std::signbit(std::get<float>(parsed.entries.at("negative zero"))));
}

TEST(PreferenceStoreFormat, EveryTruncationIsRefused) {
    // The known store is 64 bytes long, so this tries the prefixes of 0 to 63 bytes and leaves out
    // the whole file, which is valid.
    for (std::size_t size = 0; size < kKnownStore.size(); ++size) {
        const PreferenceParseResult parsed = ParsePreferences(std::string_view(kKnownStore).substr(0, size));
        EXPECT_FALSE(parsed.ok()) << "prefix of " << size << " bytes";
        // Nothing may be handed back from a refused store, even when the cut leaves the first
        // entries whole. The caller gets the full set or none of it.
        EXPECT_TRUE(parsed.entries.empty());
    }
}

TEST(PreferenceStoreFormat, EverySingleBitFlipIsRefused) {
    // Makes 512 damaged copies, 64 bytes times 8 bits. A CRC-32 detects any single flipped bit,
    // and a flip inside the stored checksum also makes the two values differ.
    for (std::size_t byte = 0; byte < kKnownStore.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = kKnownStore;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            const PreferenceParseResult parsed = ParsePreferences(damaged);
            EXPECT_FALSE(parsed.ok()) << "byte " << byte << " bit " << bit;
            EXPECT_TRUE(parsed.entries.empty());
        }
    }
}

// One input to refuse and a piece of text its error must contain, so that a case cannot pass by
// being refused for another reason. Entries are numbered from zero in the errors: in
// SecondEntryCutOff the second key claims 50 bytes where 4 are left, and the message speaks of
// entry 1. The name becomes part of the gtest name, so it must be unique and free of spaces.
struct BadStore {
    const char* name;
    std::string bytes;
    const char* errorMentions;
};

class PreferenceStoreFormatRefuses : public ::testing::TestWithParam<BadStore> {};

TEST_P(PreferenceStoreFormatRefuses, WithAReason) {
    const PreferenceParseResult parsed = ParsePreferences(GetParam().bytes);
    EXPECT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.entries.empty());
    EXPECT_NE(parsed.error.find(GetParam().errorMentions), std::string::npos) << parsed.error;
}

// Version 1 and a count of one entry. The cases that use it append a single entry and then add the
// checksum, so the count is right and the fault lies in what follows it.
const std::string kHeaderOne = "DRPS"s + U32(1) + U32(1);

// Damage that a checksum cannot catch because the file was written that way: each has a valid CRC.
INSTANTIATE_TEST_SUITE_P(
    Damage, PreferenceStoreFormatRefuses,
    ::testing::Values(
        BadStore{"Empty", "", "empty"}, BadStore{"TooShort", "DRPS\x01", "truncated"},
        BadStore{"OldTextFile", "{\n  \"Level\": 2\n}\n", "DRPS"},
        BadStore{"OtherMagic", WithChecksum("DRPX"s + U32(1) + U32(0)), "DRPS"},
        BadStore{"FutureVersion", WithChecksum("DRPS"s + U32(2) + U32(0)), "version 2"},
        BadStore{"ChecksumMissing", "DRPS"s + U32(1) + U32(0), "truncated"},
        BadStore{"CountBeyondTheBytes", WithChecksum("DRPS"s + U32(1) + U32(0xFFFFFFFF)), "cannot fit"},
        BadStore{"SecondEntryCutOff",
                 WithChecksum("DRPS"s + U32(1) + U32(2) + "\x01"s + U32(1) + "k" + U32(5) + "\x01"s +
                              U32(50) + "abcd"),
                 "entry 1 is cut off"},
        BadStore{"KeyLengthBeyondTheBytes",
                 WithChecksum(kHeaderOne + "\x01"s + U32(0x7FFFFFFF) + "k" + U32(5)), "cut off"},
        BadStore{"TextLengthBeyondTheBytes",
                 WithChecksum(kHeaderOne + "\x03"s + U32(1) + "k" + U32(100) + "ab"), "cut off"},
        BadStore{"UnknownType", WithChecksum(kHeaderOne + "\x04"s + U32(1) + "k" + U32(5)), "unknown type 4"},
        BadStore{"NotANumber", WithChecksum(kHeaderOne + "\x02"s + U32(1) + "k" + U32(0x7FC00000)),
                 "not finite"},
        BadStore{"Infinity", WithChecksum(kHeaderOne + "\x02"s + U32(1) + "k" + U32(0x7F800000)),
                 "not finite"},
        BadStore{"KeyTwice",
                 WithChecksum("DRPS"s + U32(1) + U32(2) + "\x01"s + U32(1) + "k" + U32(5) + "\x01"s + U32(1) +
                              "k" + U32(6)),
                 "twice"},
        BadStore{"BytesAfterTheEntries", WithChecksum(kHeaderOne + "\x01"s + U32(1) + "k" + U32(5) + "junk"),
                 "4 unexpected bytes"}),
    [](const ::testing::TestParamInfo<BadStore>& info) { return std::string(info.param.name); });

TEST(PreferenceStoreFormat, AHandWrittenValidStoreIsRead) {
    // The refusal cases above differ from this one only in their fault.
    const PreferenceParseResult parsed =
        ParsePreferences(WithChecksum(kHeaderOne + "\x01"s + U32(1) + "k" + U32(5)));
    // This is the control for the hand-built cases. If the layout they share were itself wrong,
    // this store of 26 bytes would be refused too, and the refusals above would prove nothing.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.entries, (PreferenceEntries{{"k", 5}}));
}

}  // namespace
}  // namespace engine
