// FontLocator: finds a font file through fontconfig, preferring one that covers Chinese, because
// every player-facing text in the game is a Chinese literal. Depends on fontconfig.
#pragma once

#include <string>

namespace engine {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // collections (.ttc) hold several faces
    bool IsValid() const { return !path.empty(); }
};

// Returns an invalid FontFile and logs an error naming the missing package when no installed font
// covers the common Chinese characters.
FontFile FindCjkFont();

}  // namespace engine
