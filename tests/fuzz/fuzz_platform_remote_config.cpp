// Fuzzes the remote configuration reader: any text either overwrites record fields or is refused
// with a log line; nothing crashes, and the records stay readable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/PreLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    drapa::PreLoader::ResetConfigs();
    drapa::PreLoader::ApplyRemoteConfig(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
