// PreferenceStoreFormat: the preference store's file bytes, read and written. A small binary
// format (little-endian throughout):
//   "DRPS"  u32 version (1)  u32 entry count
//   per entry: u8 type (1 int, 2 float, 3 text)  u32 key length  key bytes
//              int: i32 | float: IEEE-754 bits as u32 | text: u32 length, bytes
//   u32 CRC-32 (IEEE) of every byte before it
// Entries are written in key order, so equal stores give equal files. Depends on nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

struct PreferenceParseResult {
    PreferenceEntries entries;
    // Empty when the whole file was read; otherwise what is wrong and where. A file with any fault
    // yields no entries: nothing in a damaged store can be trusted.
    std::string error;
    bool ok() const { return error.empty(); }
};

inline constexpr std::uint32_t kPreferenceFormatVersion = 1;

PreferenceParseResult ParsePreferences(std::string_view bytes);

// Floats must be finite (the store refuses others on the way in).
std::string FormatPreferences(const PreferenceEntries& entries);

// A file that fails its checksum because of one flipped bit, with that bit flipped back; nothing
// when the damage is anything else. CRC-32 tells a single flipped bit's position apart from every
// other's in files up to ~11 KB, so the search stops there; `bitIndex` is byte * 8 + bit.
std::optional<std::string> RepairSingleBitFlip(std::string_view bytes, std::size_t* bitIndex = nullptr);

// CRC-32 as in zip and PNG (reflected, polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
