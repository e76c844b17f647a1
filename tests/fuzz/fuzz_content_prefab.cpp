// Fuzzes the content reader: any text as a prefab file, with every game type known, either builds
// a template or is refused with log lines; nothing crashes or hangs, and nesting past the bound is
// never built. Other files it names are missing, as in a content folder with files deleted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameTypes.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLibrary.h"
#include "engine/core/World.h"
#include "tests/fuzz/LargeInputs.h"

// Deep nesting needs big inputs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return AllowLargeInputs(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetEchoToStderr(false);
        drapa::app::RegisterAllTypes();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    engine::PrefabLibrary library(
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    engine::GameObject* root = library.LoadFromText(text, "fuzz.json");
    // JSON nested past what a template may hold never becomes objects.
    if (root && engine::FindJsonNestingOverflow(text, engine::kContentJsonMaxDepth) != std::string_view::npos)
        std::abort();
    return 0;
}
