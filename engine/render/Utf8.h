// Utf8: decodes UTF-8 text into code points for layout. Malformed bytes become U+FFFD one at a
// time, so broken text from content files still lays out. Depends on nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
