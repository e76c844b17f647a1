// PreferenceStoreFormat: bytes <-> typed entries. The reader trusts no length in the file: every
// count and size is checked against the bytes that are actually left before anything is allocated.
#include "engine/runtime/PreferenceStoreFormat.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// These values are the on-disk format shared by FormatPreferences and ParsePreferences. Changing
// one makes existing files unreadable unless the version changes and the reader learns both
// layouts.
constexpr std::string_view kMagic = "DRPS";
constexpr std::uint8_t kTypeInt = 1;
constexpr std::uint8_t kTypeFloat = 2;
constexpr std::uint8_t kTypeText = 3;
// Magic, version and entry count, four bytes each; the first entry starts here.
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChecksumSize = 4;
// Type, key length, the smallest value: a bound on how many entries the bytes can hold.
constexpr std::size_t kSmallestEntry = 1 + 4 + 4;

// Each slot holds the effect of pushing one byte value through eight shift steps, so Crc32 can
// take a byte per lookup. Slot 128 shifts down to 1 in seven steps, and the eighth yields the
// polynomial itself, 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// Lowest byte first whatever the machine's byte order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

// A bounds-checked cursor over borrowed bytes, which must outlive it. The starting offset may not
// exceed the size, or the unsigned subtraction in Left() wraps and every later check passes.
class Reader {
public:
    Reader(std::string_view bytes, std::size_t offset) : bytes_(bytes), position_(offset) {}

    std::size_t Position() const { return position_; }
    std::size_t Left() const { return bytes_.size() - position_; }

    bool U8(std::uint8_t& v) {
        if (Left() < 1) return false;
        v = static_cast<std::uint8_t>(bytes_[position_++]);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Left() < 4) return false;
        v = 0;
        // The inner cast to an unsigned byte matters: where char is signed, a byte of 0x80 or more
        // would otherwise extend its sign over the higher bytes.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[position_ + i])) << (8 * i);
        position_ += 4;
        return true;
    }
    // A failure here may already have consumed the four length bytes, so a caller has to stop at
    // the first false rather than try another read.
    bool Bytes(std::string& v) {
        std::uint32_t size = 0;
        if (!U32(size) || Left() < size) return false;
        v.assign(bytes_.substr(position_, size));
        position_ += size;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t position_;
};

std::string At(std::size_t position) {
    return " at byte " + std::to_string(position);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = kCrcTable[(c ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Finds the flipped bit from the checksum difference alone. The result is only a candidate, since
// wider damage can imitate a single flip; Load parses it again before using it. `bitIndex` may be
// null and is left untouched when nothing is found.
std::optional<std::string> RepairSingleBitFlip(std::string_view bytes, std::size_t* bitIndex) {
    // Hamming distance 3 of CRC-32 (IEEE) holds for messages up to 91 607 bits.
    constexpr std::size_t kMaxRepairableBytes = 91607 / 8;
    if (bytes.size() <= kChecksumSize || bytes.size() > kMaxRepairableBytes) return std::nullopt;
    const std::size_t bodySize = bytes.size() - kChecksumSize;
    std::uint32_t stored = 0;
    Reader(bytes, bodySize).U32(stored);
    const std::uint32_t syndrome = Crc32(bytes.substr(0, bodySize)) ^ stored;
    // The checksum already matches, so the parse failed for another reason and there is no bit to
    // look for.
    if (syndrome == 0) return std::nullopt;
    std::string repaired(bytes);
    // Bits are numbered from the start of the file, lowest bit of each byte first. That suits the
    // little-endian checksum: a syndrome of 0x400 is bit 10, which is bit 2 of the checksum's
    // second byte.
    const auto flip = [&](std::size_t bit) {
        repaired[bit / 8] = static_cast<char>(repaired[bit / 8] ^ (1 << (bit % 8)));
        if (bitIndex) *bitIndex = bit;
        return repaired;
    };
    // The flip hit the stored checksum itself: the body is intact.
    if (std::popcount(syndrome) == 1) return flip(bodySize * 8 + std::size_t(std::countr_zero(syndrome)));
    // CRC is linear: a flip of bit k in byte j changes the checksum by T[1 << k] carried through the
    // zero bytes after j. Walking that carry from the last byte backwards finds the byte.
    for (int k = 0; k < 8; ++k) {
        std::uint32_t delta = kCrcTable[1u << k];
        // `m` counts the bytes after the candidate. A flip of bit 7 in the last body byte matches
        // at m = 0 with delta 0xEDB88320; each further step feeds in one more zero byte.
        for (std::size_t m = 0; m < bodySize; ++m) {
            if (delta == syndrome) return flip((bodySize - 1 - m) * 8 + std::size_t(k));
            delta = kCrcTable[delta & 0xFFu] ^ (delta >> 8);
        }
    }
    return std::nullopt;
}

// One int under the key "a" takes 12 header bytes, 1 + 4 + 1 + 4 for the entry and 4 for the
// checksum, 26 in all. An empty store is 16 bytes, the least ParsePreferences accepts.
std::string FormatPreferences(const PreferenceEntries& entries) {
    std::string out;
    out.append(kMagic);
    PutU32(out, kPreferenceFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            out.push_back(static_cast<char>(kTypeInt));
            PutBytes(out, key);
            PutU32(out, static_cast<std::uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            out.push_back(static_cast<char>(kTypeFloat));
            PutBytes(out, key);
            PutU32(out, std::bit_cast<std::uint32_t>(*f));
        } else {
            out.push_back(static_cast<char>(kTypeText));
            PutBytes(out, key);
            PutBytes(out, std::get<std::string>(value));
        }
    }
    // The checksum is computed before its own bytes are appended, so it covers everything ahead of
    // it, magic and version included.
    PutU32(out, Crc32(out));
    return out;
}

PreferenceParseResult ParsePreferences(std::string_view bytes) {
    PreferenceParseResult result;
    // Entries read before the failure are discarded, so a caller gets either the whole store or
    // none of it.
    const auto fail = [&](std::string error) {
        result.entries.clear();
        result.error = std::move(error);
        return result;
    };
    if (bytes.empty()) return fail("the file is empty");
    if (bytes.size() < kHeaderSize + kChecksumSize)
        return fail("the file is truncated (" + std::to_string(bytes.size()) + " bytes)");
    if (bytes.substr(0, kMagic.size()) != kMagic) return fail("the file does not start with \"DRPS\"");

    Reader header(bytes, kMagic.size());
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    // The results can go unchecked because the size test above guarantees a full header.
    header.U32(version);
    header.U32(count);
    if (version != kPreferenceFormatVersion)
        return fail("format version " + std::to_string(version) + " is not " +
                    std::to_string(kPreferenceFormatVersion));

    // The checksum first: a truncated or damaged file shows here before its lengths are believed.
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    std::uint32_t stored = 0;
    Reader(bytes, body.size()).U32(stored);
    if (stored != Crc32(body)) return fail("the checksum does not match (truncated or damaged)");

    // Reading from `body` keeps an entry from running into the checksum, while positions still
    // count from the start of the file for the error messages.
    Reader in(body, kHeaderSize);
    // With 20 bytes left, for instance, at most two entries of nine bytes fit, so a count of three
    // is refused before the loop starts.
    if (count > in.Left() / kSmallestEntry)
        return fail(std::to_string(count) + " entries cannot fit in " + std::to_string(in.Left()) + " bytes");
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::size_t start = in.Position();
        std::uint8_t type = 0;
        std::string key;
        if (!in.U8(type) || !in.Bytes(key))
            return fail("entry " + std::to_string(n) + " is cut off" + At(start));
        PreferenceValue value;
        std::uint32_t word = 0;
        std::string text;
        switch (type) {
            case kTypeInt:
                if (!in.U32(word)) return fail("entry \"" + key + "\" is cut off" + At(start));
                // The cast restores the sign: 0xFFFFFFFF becomes -1, the reverse of the cast in
                // FormatPreferences.
                value = static_cast<int>(word);
                break;
            case kTypeFloat: {
                if (!in.U32(word)) return fail("entry \"" + key + "\" is cut off" + At(start));
                const float f = std::bit_cast<float>(word);
                if (!std::isfinite(f)) return fail("entry \"" + key + "\" holds a float that is not finite");
                value = f;
                break;
            }
            case kTypeText:
                if (!in.Bytes(text)) return fail("entry \"" + key + "\" is cut off" + At(start));
                value = std::move(text);
                break;
            default:
                return fail("entry \"" + key + "\" has unknown type " + std::to_string(type) + At(start));
        }
        // emplace keeps the first value and reports false for a repeated key. The message gives
        // the position only, as `key` may have been moved from by then.
        if (!result.entries.emplace(std::move(key), std::move(value)).second)
            return fail("a key appears twice" + At(start));
    }
    // Leftover bytes mean the count and the entries disagree, so the whole file is refused.
    if (in.Left() != 0) return fail(std::to_string(in.Left()) + " unexpected bytes after the last entry");
    return result;
}

}  // namespace engine
