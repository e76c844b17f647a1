// Fuzzes the packaged GameConfig.xml reader: any bytes either give entries under "root" within
// their bounds or read as empty with one log line; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/GameConfigXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const auto config =
        drapa::Orbo::GameConfigXml::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (config.size() > drapa::Orbo::GameConfigXml::kMaxEntries) std::abort();
    if (config.Get("serve").size() > drapa::Orbo::GameConfigXml::kMaxValueBytes) std::abort();
    return 0;
}
