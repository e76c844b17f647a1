// BoundedJson: a string-aware bracket scan, then nlohmann's parser with its exception kept as text.
#include "engine/core/BoundedJson.h"

namespace engine {

// One loop without recursion, so deep text cannot exhaust the stack here. Bracket kinds are not
// matched; that is left to the parser. With maxDepth 2, "[[[" returns 2.
std::size_t FindJsonNestingOverflow(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                // An escape covers one character only, so after an escaped backslash the next
                // quote does close the string.
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers stop at zero; a negative depth would let later openers nest past the
            // bound uncounted.
            --depth;
        }
    }
    return std::string_view::npos;
}

BoundedJsonResult ParseBoundedJson(std::string_view text, int maxDepth) {
    BoundedJsonResult r;
    if (const std::size_t at = FindJsonNestingOverflow(text, maxDepth); at != std::string_view::npos) {
        r.error = "nesting deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(at);
        return r;
    }
    try {
        r.value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 1, column 2: <reason>".
        std::string what = e.what();
        // The first ": " ends the library's prefix, so colons inside the reason survive.
        const std::size_t colon = what.find(": ");
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        r.error = reason + " (at byte " + std::to_string(e.byte) + ")";
        r.value = nullptr;
    } catch (const nlohmann::json::exception& e) {
        // parse_error derives from this type, so its handler has to come first.
        r.error = e.what();
        r.value = nullptr;
    }
    return r;
}

}  // namespace engine
