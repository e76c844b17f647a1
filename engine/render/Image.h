// Image: 8-bit RGBA pixels, top row first, plus PNG read and write through libpng's simplified API.
// Used for textures, framebuffer read-back and screenshots. Depends on libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom

    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    // Out-of-range reads give transparent black rather than touching memory past the buffer.
    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 rgba);
};

Image CreateImage(int width, int height, glm::u8vec4 fill);

// Both log a clear line and return false / an empty image on failure; nothing throws.
bool WritePng(const std::string& path, const Image& image);
Image ReadPng(const std::string& path);

}  // namespace engine
