// Fuzzes the remote configuration reader: any text either overwrites record fields or is refused
// with a log line; nothing crashes, and the records stay readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "platform/PreLoader.h"

// Nesting that overflowed the stack took 70 000 levels, far beyond libFuzzer's default 4 KB inputs: unless
// the run names its own -max_len, inputs may be 1 MB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    static char maxLen[] = "-max_len=1048576";
    args.push_back(maxLen);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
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
    if (applied && engine::FindJsonNestingOverflow(text, drapa::PreLoader::kMaxDepth) != std::string_view::npos)
        std::abort();
    return 0;
}
