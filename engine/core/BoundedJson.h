// BoundedJson: parses JSON text from outside the game (content files, remote configuration) with a
// nesting bound checked before the tree is built, so no later recursive walk over the tree (dump,
// copy, the prefab builder) can go deeper than the bound. Errors give the reason and the byte
// position. Depends on nlohmann-json.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deep enough for any file we author; the prefab builder adds its own bound on object depth.
inline constexpr int kContentJsonMaxDepth = 256;

struct BoundedJsonResult {
    nlohmann::json value;  // null when error is set
    std::string error;     // "nesting deeper than 64 levels at byte 812", "syntax error ... at byte 7"
    bool ok() const { return error.empty(); }
};

BoundedJsonResult ParseBoundedJson(std::string_view text, int maxDepth = kContentJsonMaxDepth);

// Byte offset where arrays and objects first nest deeper than maxDepth, or npos.
std::size_t FindJsonNestingOverflow(std::string_view text, int maxDepth);

}  // namespace engine
