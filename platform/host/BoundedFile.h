// ReadFileAtMost: the first maxBytes + 1 bytes of a file given on the command line, so a reader
// refuses an oversized file by its size without holding all of it; none when it cannot be opened.
// Depends on the standard library.
#pragma once

#include <fstream>
#include <optional>
#include <string>

namespace drapa::host {

inline std::optional<std::string> ReadFileAtMost(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    return text;
}

}  // namespace drapa::host
