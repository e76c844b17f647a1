// Fuzzes the preference store's file reader. Each input is read twice: as it is (the checksum
// refuses nearly everything) and with its last four bytes replaced by the right checksum, so the
// structural checks behind the checksum get explored too. Whatever is accepted must write back to
// a file that reads as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/runtime/PreferenceStoreFormat.h"

namespace {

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
    return 0;
}
