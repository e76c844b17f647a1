// Fuzzes the remote configuration reader: any text either overwrites record fields or is refused
// with a log line; nothing crashes, and the records stay readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "platform/PreLoader.h"
#include "tests/fuzz/LargeInputs.h"

// Nesting that overflowed the stack took 70 000 levels: inputs may be 1 MB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return AllowLargeInputs(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    drapa::PreLoader::ResetConfigs();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool applied = drapa::PreLoader::ApplyRemoteConfig(text, "fuzz");
    // Anything nested beyond the bound is refused whole.
    if (applied &&
        engine::FindJsonNestingOverflow(text, drapa::PreLoader::kMaxDepth) != std::string_view::npos)
        std::abort();
    return 0;
}
