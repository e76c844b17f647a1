// Image: PNG files go through png_image (libpng's simplified API), which handles every colour type
// and bit depth for us and reports errors as a message instead of a longjmp into our frames.
#include "engine/render/Image.h"

#include <png.h>

#include "engine/core/Log.h"

namespace engine {

// Gives bounds-checked access to RGBA pixels and moves them to and from PNG files. Pixels sit row
// by row, four bytes each, and everything here relies on that tight layout. ReadPng and WritePng
// each drive a png_image on the stack, and their failure paths after a libpng call free it before
// returning. Failed reads and invalid sizes yield an empty Image, which callers can detect with
// IsEmpty.
glm::u8vec4 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The cast comes first
    // so the product is not computed in int.
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    // Width, height and pixels are public and can disagree, so the buffer length is checked as
    // well as the coordinates.
    if (at + 3 >= pixels.size()) return glm::u8vec4(0);
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// Writes outside the image or past a short buffer are silently dropped, so callers may draw over
// the edges without clipping.
void Image::SetPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t at = (static_cast<size_t>(y) * width + x) * 4;
    if (at + 3 >= pixels.size()) return;
    for (int c = 0; c < 4; ++c) pixels[at + c] = rgba[c];
}

Image CreateImage(int width, int height, glm::u8vec4 fill) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c) image.pixels[i + c] = fill[c];
    return image;
}

bool WritePng(const std::string& path, const Image& image) {
    // libpng is given only a pointer and takes the length from width and height, so a short buffer
    // would be read past its end.
    if (image.IsEmpty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("WritePng: empty or short image, nothing written to " + path);
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        Log::Error("WritePng: cannot write " + path + ": " + png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

Image ReadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Log::Error("ReadPng: cannot read " + path + ": " + png.message);
        png_image_free(&png);
        return {};
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the byte count from the format; libpng
    // then converts whatever the file holds to four 8-bit channels.
    png.format = PNG_FORMAT_RGBA;
    // A hostile header could claim a huge image; refuse before allocating.
    constexpr png_uint_32 kMaxSide = 8192;
    // At the limit, 8192 x 8192 pixels take 268,435,456 bytes.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        Log::Error("ReadPng: " + path + " has an unsupported size");
        png_image_free(&png);
        return {};
    }
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // A failure midway discards the local image, so callers never receive half-decoded pixels.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        Log::Error("ReadPng: corrupt file " + path + ": " + png.message);
        png_image_free(&png);
        return {};
    }
    return image;
}

}  // namespace engine
